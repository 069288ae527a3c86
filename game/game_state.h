// The one program-wide record: a section per subsystem, each owned by its Part of the game.
#pragma once

#include "game/app/app.h"
#include "game/app/diagnostics.h"
#include "game/app/help.h"
#include "game/app/input.h"
#include "game/app/menus.h"
#include "game/audio/sound.h"
#include "game/life/clock.h"
#include "game/life/home.h"
#include "game/life/mother.h"
#include "game/life/story.h"
#include "game/net/link.h"
#include "game/net/passport.h"
#include "game/net/players.h"
#include "game/net/weather.h"
#include "game/pc/pc.h"
#include "game/render/geometry.h"
#include "game/render/gl_state.h"
#include "game/render/text.h"
#include "game/render/textures.h"
#include "game/world/airport.h"
#include "game/world/flat.h"
#include "game/world/scene.h"

// Literals are CP1251 inside the game; the build compiles them so.
static_assert(sizeof("\u044F") == 2, "game sources must be compiled with -fexec-charset=CP1251");

struct GameState {
    AppState app;
    InputState input;
    MenuState menus;
    HelpState help;
    WorldState world;
    AudioState audio;
    RenderState render;
    TextureState textures;
    FontState fonts;
    GeometryState geometry;
    AuditState audit;
    TourState tour;
    ClockState clock;
    Weather weather;
    AirportState airport;
    ServerLink link;
    PassportState passport;
    PlayersState players;
    FlatState flat;
    HomeLife life;
    MotherState mother;
    StoryState story;
    PcState pc;
};
