#pragma once

namespace engine {

// Keys the game can ask for. Home, Escape and Menu are the phone's hardware keys; Escape is also its back key.
enum class KeyCode {
    None,
    Backspace,
    Return,
    Escape,
    Space,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    UpArrow,
    DownArrow,
    RightArrow,
    LeftArrow,
    Home,
    Menu,
};
inline constexpr int kKeyCodeCount = int(KeyCode::Menu) + 1;  // Menu is the last key

}  // namespace engine
