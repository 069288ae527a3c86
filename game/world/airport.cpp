#include "game/world/airport.h"

#include <GL/gl.h>

// Until the hall is built, its scenes show an empty dark room colour.
void draw_airport(GameState&, bool) {
    glClearColor(0.12f, 0.14f, 0.18f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
void draw_airport_overlay(GameState&) {}
