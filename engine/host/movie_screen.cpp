/*
 * Paints a movie's current card from back to front and leaves presenting to the caller. `Draw`
 * stops early when something is missing: without a card only the background shows, without a title
 * or font only the plain picture.
 */
#include "engine/host/movie_screen.hpp"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/debug.hpp"
#include "engine/host/system_fonts.hpp"
#include "engine/kits/handheld.hpp"

namespace engine::host {
namespace {

constexpr float kTitleHeight = 0.12f;  // of the picture's height

void SetColor(SDL_Renderer* r, Color c) {
    Color32 b = c;
    SDL_SetRenderDrawColor(r, b.r, b.g, b.b, b.a);
}

}  // namespace

MovieScreen::~MovieScreen() {
    for (auto& [size, font] : fonts_)
        if (font) TTF_CloseFont(font);
}

TTF_Font* MovieScreen::FontOf(int pixelSize) {
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_WasInit() || TTF_Init() == 0 ? TTF_OpenFont(kSystemBoldFont, pixelSize) : nullptr;
    if (!font) Debug::LogError(std::string("movie title font not opened: ") + TTF_GetError());
    // A failed open is stored as null too, so the error is logged once per size and not on every
    // frame.
    fonts_[pixelSize] = font;
    return font;
}

void MovieScreen::Draw(const MoviePlayback& movie) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SetColor(renderer_, movie.background);
    SDL_RenderClear(renderer_);
    const MovieCard* card = movie.card();
    if (!card) return;
    Rect picture = movie.PictureRect(Vector2(float(w), float(h)));
    // The picture's y counts from the bottom, SDL's from the top. In a window 720 high, y 100 and
    // height 400 give a top of 220.
    SDL_FRect area{picture.x, float(h) - picture.y - picture.height, picture.width, picture.height};
    SetColor(renderer_, card->color);
    SDL_RenderFillRectF(renderer_, &area);
    if (card->title.empty()) return;
    // A picture 720 high gives 86 pixels; one 50 high would give 6 and is raised to 8.
    TTF_Font* font = FontOf(std::max(8, int(picture.height * kTitleHeight)));
    if (!font) return;
    Color32 c = card->titleColor;
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, card->title.c_str(), SDL_Color{c.r, c.g, c.b, c.a});
    if (!text) return;
    if (SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, text)) {
        SDL_FRect at{area.x + (area.w - float(text->w)) * 0.5f, area.y + (area.h - float(text->h)) * 0.5f, float(text->w),
                     float(text->h)};
        SDL_RenderCopyF(renderer_, texture, nullptr, &at);
        SDL_DestroyTexture(texture);
    }
    SDL_FreeSurface(text);
}

}  // namespace engine::host
