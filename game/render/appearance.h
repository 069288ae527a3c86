// The appearance record of a person: small integers that pick the face texture and the figure's colours.
#pragma once

struct Appearance {
    int sex = 0; // 1 man, 2 woman
    int face = 0, hairstyle = 0, hair_colour = 0, clothes = 0, trousers = 0;
};
