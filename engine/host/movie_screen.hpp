#pragma once
// Draws a full-screen movie's current card over the whole window: the background colour, the picture placed by
// the scaling mode in the card's colour, and the card's title centred in the picture.
#include <SDL.h>

#include <map>

typedef struct _TTF_Font TTF_Font;

namespace engine {
class MoviePlayback;
}

namespace engine::host {

class MovieScreen {
public:
    explicit MovieScreen(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~MovieScreen();
    MovieScreen(const MovieScreen&) = delete;
    MovieScreen& operator=(const MovieScreen&) = delete;

    void Draw(const MoviePlayback& movie);

private:
    TTF_Font* FontOf(int pixelSize);

    SDL_Renderer* renderer_;
    std::map<int, TTF_Font*> fonts_;
};

}  // namespace engine::host
