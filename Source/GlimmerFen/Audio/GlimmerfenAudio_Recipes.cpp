// The recipes of the 62 effects and the boss music: each effect is a list of synthesis blocks
// added in order into an empty array, then normalised to a peak of 0.9.
#include "GlimmerFen/Audio/GlimmerfenAudio.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
using namespace GlimmerfenSynth;

// The order of the first four values matters: RunBlock casts them straight to the waveform number
// of a tone, so Sine must stay 0 and Triangle 3. BuildBossMusic passes the same numbers as plain
// literals. A new operation belongs after Triangle and needs its own case in RunBlock.
enum class EOp : uint8
{
    Sine, Square, Saw, Triangle,  // tones (waveform 0..3)
    // Both share one parameter layout and one call. They differ in the flag RunBlock passes to
    // SynthNoise, which is true for NoiseBand.
    NoiseLow, NoiseBand,          // filtered noise
    Bell, Hit, Crackle, Growl,
    Thuds,   // id 41: 4 random thuds
    // Thuds and Chirps have rows with empty braces, which zero P. RunBlock does not read P for
    // these two, so values typed there would have no effect.
    Chirps,  // id 46: 12 random chirps
};

// One block of a recipe. The meaning of P depends on the operation (times s, frequencies Hz):
//   tones:     start, duration, freq start, freq end (-1 constant), amplitude, attack, decay,
//              vibrato rate, vibrato depth
//   noise:     start, duration, amplitude, attack, decay, cutoff start, cutoff end, damping,
//              tremolo rate, tremolo depth
//   bell:      start, duration, frequency, amplitude
//   hit:       start, duration, amplitude, freq start, freq end
//   crackle:   window start, window length, grain count, amplitude, pre-emphasis
//   growl:     start, duration, freq start, freq end, amplitude, attack, decay, cutoff,
//              modulation rate, modulation depth
//   thuds, chirps: no parameters (the random draws define them)
struct FRecipeBlock
{
    // Rows must stay in ascending order of this id, with equal ids next to each other, because
    // SynthesizeSound finds them by binary search and stops at the first different id. The type
    // limits ids to 0..255.
    uint8 Id;
    EOp Op;
    // A row that lists fewer than ten values gets zeros for the rest. A tone with seven values
    // therefore has a vibrato rate and depth of 0, and a noise row with eight has no tremolo.
    // Values are positional, so vibrato can't be given without writing out attack and decay before
    // it.
    float P[10];
};

using enum EOp;
// One-letter names keep the table rows short. Saw has no alias and no row uses it; in this code
// the saw wave is heard in the boss bass, which asks for waveform 2 directly. These names cover
// the whole anonymous namespace, so a local variable with the same letter hides them.
constexpr EOp S = Sine, Q = Square, T = Triangle, NL = NoiseLow, NB = NoiseBand, B = Bell, H = Hit, C = Crackle, G = Growl;

// clang-format off
constexpr FRecipeBlock Recipes[] = {
    {0,  NL, {0,    .07f,  1,      .002f,  6,     900,   250,  .7f}},
    {0,  S,  {0,    .06f,  130,    70,     .7f,   .001f, 7}},
    {1,  S,  {0,    .17f,  260,    640,    1,     .004f, 2.5f}},
    {1,  T,  {0,    .17f,  520,    1280,   .22f,  .004f, 3}},
    {1,  NB, {0,    .1f,   .25f,   .005f,  5,     2500,  1200, .7f}},
    {2,  S,  {0,    .24f,  420,    1150,   .8f,   .004f, 2}},
    {2,  NB, {0,    .28f,  .6f,    .03f,   3,     1800,  5000, .6f}},
    {2,  B,  {.04f, .25f,  1800,   .25f}},
    {2,  B,  {.075f,.25f,  2250,   .25f}},
    {2,  B,  {.11f, .25f,  2700,   .25f}},
    {2,  B,  {.145f,.25f,  3150,   .25f}},
    {3,  NL, {0,    .14f,  1,      .001f,  7,     700,   140,  .7f}},
    {3,  S,  {0,    .12f,  95,     48,     .9f,   .001f, 6}},
    {4,  NB, {0,    .2f,   1,      .07f,   3,     600,   2800, .8f}},
    {5,  NB, {0,    .32f,  1,      .11f,   3,     320,   1600, .8f}},
    {5,  S,  {.05f, .25f,  150,    90,     .3f,   .05f,  3}},
    {6,  NL, {0,    .09f,  1,      .001f,  8,     6500,  1500, .7f}},
    {6,  Q,  {0,    .12f,  900,    300,    .3f,   .001f, 6}},
    {6,  S,  {0,    .15f,  190,    90,     .9f,   .001f, 5}},
    {7,  NL, {0,    .16f,  1,      .001f,  6,     5000,  600,  .7f}},
    {7,  Q,  {0,    .16f,  650,    150,    .3f,   .001f, 5}},
    {7,  S,  {0,    .3f,   130,    45,     1,     .001f, 4}},
    {8,  S,  {0,    .5f,   85,     34,     1,     .001f, 4}},
    {8,  NL, {0,    .45f,  .8f,    .002f,  4,     1500,  100,  .7f}},
    {8,  NL, {0,    .05f,  .6f,    .0005f, 6,     7000,  3000, .7f}},
    {8,  C,  {.02f, .25f,  10,     .3f,    .6f}},
    {9,  S,  {0,    .55f,  220,    820,    .6f,   .15f,  1,    9,    .03f}},
    {9,  T,  {0,    .55f,  330,    1230,   .25f,  .15f,  1,    9,    .03f}},
    {9,  NB, {0,    .55f,  .25f,   .3f,    1,     1500,  5000, .7f}},
    {10, B,  {0,    .7f,   1318.5f,.6f}},
    {10, B,  {.04f, .7f,   1760,   .45f}},
    {10, B,  {.08f, .7f,   2637,   .35f}},
    {11, NB, {0,    .45f,  1,      .02f,   3,     400,   3200, .7f}},
    {11, S,  {0,    .5f,   110,    38,     1,     .002f, 3.5f}},
    {11, T,  {0,    .3f,   1300,   300,    .3f,   .002f, 4}},
    {12, NB, {0,    .22f,  1,      .01f,   4,     1800,  450,  .6f}},
    {12, S,  {0,    .16f,  750,    300,    .2f,   .004f, 4}},
    {13, S,  {0,    .55f,  1046.5f,-1,     .5f,   .005f, 4,    6,    .004f}},
    {13, T,  {0,    .4f,   2093,   -1,     .12f,  .005f, 5}},
    {13, S,  {.075f,.55f,  1318.5f,-1,     .5f,   .005f, 4,    6,    .004f}},
    {13, T,  {.075f,.4f,   2637,   -1,     .12f,  .005f, 5}},
    {13, S,  {.15f, .55f,  1568,   -1,     .5f,   .005f, 4,    6,    .004f}},
    {13, T,  {.15f, .4f,   3136,   -1,     .12f,  .005f, 5}},
    {13, S,  {.225f,.55f,  2093,   -1,     .5f,   .005f, 4,    6,    .004f}},
    {13, T,  {.225f,.4f,   4186,   -1,     .12f,  .005f, 5}},
    {13, NB, {0,    .7f,   .18f,   .25f,   2,     5500,  6500, .4f}},
    {14, Q,  {0,    .25f,  1700,   350,    .3f,   .002f, 3}},
    {14, S,  {0,    .3f,   850,    200,    .7f,   .002f, 3}},
    {14, NB, {0,    .22f,  .35f,   .004f,  5,     3200,  1000, .7f}},
    {15, NL, {0,    .25f,  1,      .001f,  6,     5000,  400,  .7f}},
    {15, S,  {0,    .2f,   520,    120,    .8f,   .001f, 4}},
    {15, T,  {0,    .12f,  1500,   600,    .3f,   .001f, 5}},
    {16, NB, {0,    .35f,  .6f,    .01f,   4,     4500,  1800, .5f}},
    {16, S,  {0,    .3f,   900,    380,    .25f,  .005f, 4}},
    {17, S,  {0,    .45f,  2400,   -1,     .5f,   .001f, 6}},
    {17, S,  {0,    .35f,  3517,   -1,     .3f,   .001f, 7}},
    {17, S,  {0,    .25f,  5230,   -1,     .18f,  .001f, 8}},
    {17, NL, {0,    .02f,  .6f,    .0005f, 6,     7000,  5000, .7f}},
    {18, Q,  {0,    .18f,  440,    170,    .35f,  .002f, 3}},
    {18, S,  {0,    .2f,   300,    140,    .6f,   .002f, 3}},
    {18, NL, {0,    .1f,   .6f,    .001f,  6,     3000,  500,  .7f}},
    {19, T,  {0,    .26f,  392,    -1,     .5f,   .02f,  1}},
    {19, Q,  {0,    .26f,  196,    -1,     .18f,  .02f,  1}},
    {19, T,  {.28f, .26f,  370,    -1,     .5f,   .02f,  1}},
    {19, Q,  {.28f, .26f,  185,    -1,     .18f,  .02f,  1}},
    {19, T,  {.56f, .26f,  349.2f, -1,     .5f,   .02f,  1}},
    {19, Q,  {.56f, .26f,  174.6f, -1,     .18f,  .02f,  1}},
    {19, T,  {.84f, .95f,  329.6f, 290.048f,.5f,  .02f,  2,    6,    .025f}},
    {19, Q,  {.84f, .95f,  164.8f, 145.024f,.18f, .02f,  2,    6,    .025f}},
    {20, Q,  {0,    .11f,  600,    1400,   .3f,   .003f, 2}},
    {20, S,  {.09f, .14f,  1400,   1900,   .5f,   .003f, 3}},
    {21, S,  {0,    .17f,  520,    160,    .9f,   .001f, 3}},
    {21, Q,  {0,    .1f,   260,    110,    .2f,   .001f, 4}},
    {21, NL, {0,    .06f,  .5f,    .001f,  6,     3000,  800,  .7f}},
    {22, NL, {0,    .45f,  .8f,    .004f,  4,     2600,  180,  .7f}},
    {22, T,  {0,    .38f,  950,    200,    .55f,  .003f, 2,    14,   .05f}},
    {22, S,  {.25f, .2f,   1600,   2400,   .2f,   .003f, 4}},
    {23, G,  {0,    .5f,   95,     80,     1,     .08f,  2,    750,  23,   .08f}},
    {24, S,  {0,    .32f,  115,    40,     1,     .001f, 4}},
    {24, NL, {0,    .26f,  .8f,    .002f,  4,     2000,  150,  .7f}},
    {24, C,  {.01f, .15f,  6,      .25f,   .5f}},
    {25, G,  {0,    .32f,  140,    110,    .9f,   .02f,  2.5f, 900,  30,   .1f}},
    {25, NB, {0,    .4f,   .5f,    .05f,   3,     400,   1300, .7f}},
    {26, S,  {0,    .25f,  720,    360,    .8f,   .001f, 4}},
    {26, S,  {0,    .08f,  1450,   -1,     .3f,   .001f, 6}},
    {26, B,  {.15f, .25f,  2000,   .18f}},
    {26, B,  {.26f, .25f,  1700,   .18f}},
    {26, B,  {.37f, .3f,   1500,   .18f}},
    {27, G,  {0,    1,     78,     64,     1,     .1f,   1.8f, 900,  19,   .1f}},
    {27, NB, {0,    .9f,   .4f,    .1f,    2,     300,   800,  .7f}},
    {28, S,  {0,    .6f,   300,    900,    .5f,   .4f,   .5f,  12,   .04f}},
    {28, T,  {0,    .6f,   450,    1350,   .2f,   .4f,   .5f,  12,   .04f}},
    {29, Q,  {0,    .16f,  1150,   250,    .4f,   .001f, 3}},
    {29, NB, {0,    .05f,  .3f,    .001f,  5,     3000,  2000, .7f}},
    {30, NL, {0,    .15f,  .8f,    .001f,  6,     4000,  500,  .7f}},
    {30, S,  {0,    .12f,  420,    150,    .6f,   .001f, 4}},
    {31, S,  {0,    .18f,  300,    720,    .7f,   .003f, 2.5f, 20,   .04f}},
    {32, G,  {0,    1.1f,  52,     85,     1,     .6f,   .8f,  600,  14,   .09f}},
    {32, S,  {0,    1.1f,  60,     120,    .5f,   .9f,   .5f}},
    {33, S,  {0,    .9f,   75,     27,     1,     .001f, 3}},
    {33, NL, {0,    .8f,   .9f,    .002f,  3,     2500,  80,   .7f}},
    {33, C,  {0,    .4f,   18,     .35f,   .6f}},
    {34, NL, {0,    1,     .8f,    .05f,   2,     900,   180,  .7f,  22,   .4f}},
    {34, S,  {0,    .9f,   52,     40,     .4f,   .05f,  2}},
    {35, S,  {0,    .7f,   200,    720,    .6f,   .45f,  .5f,  10,   .05f}},
    {35, Q,  {0,    .7f,   300,    1080,   .15f,  .45f,  .5f,  10,   .05f}},
    {35, NB, {0,    .7f,   .25f,   .5f,    .5f,   1000,  4000, .7f}},
    {36, G,  {0,    1.6f,  62,     50,     1,     .15f,  1.5f, 800,  17,   .12f}},
    {36, G,  {.02f, 1.5f,  93,     74,     .6f,   .15f,  1.6f, 1100, 11,   .1f}},
    {36, NB, {0,    1.5f,  .45f,   .15f,   1.5f,  200,   650,  .7f}},
    {37, T,  {0,    1.3f,  220,    -1,     .35f,  .5f,   2,    5,    .012f}},
    {37, T,  {.05f, 1.3f,  261.6f, -1,     .35f,  .5f,   2,    5,    .012f}},
    {37, T,  {.1f,  1.3f,  329.6f, -1,     .35f,  .5f,   2,    5,    .012f}},
    {37, T,  {.15f, 1.3f,  440,    -1,     .35f,  .5f,   2,    5,    .012f}},
    {37, NB, {0,    1.2f,  .3f,    .7f,    1,     500,   3500, .5f}},
    {38, Q,  {0,    2,     320,    40,     .3f,   .01f,  1.5f, 6,    .05f}},
    {38, S,  {0,    2,     160,    25,     .8f,   .01f,  1.5f}},
    {38, NL, {0,    1.8f,  .8f,    .01f,   2,     3000,  100,  .7f}},
    {38, G,  {0,    1.4f,  70,     40,     .7f,   .05f,  2,    700,  9,    .12f}},
    {39, NL, {0,    .9f,   1,      .04f,   3,     350,   2600, .6f}},
    {39, S,  {0,    .45f,  75,     160,    .6f,   .03f,  3}},
    {39, C,  {.08f, .9f,   26,     .5f,    .7f}},
    {40, S,  {0,    .13f,  320,    300,    .7f,   .001f, 8}},
    {40, T,  {0,    .09f,  760,    720,    .4f,   .001f, 9}},
    {40, NB, {0,    .03f,  .5f,    .0005f, 6,     2200,  1500, .7f}},
    {41, NL, {0,    .4f,   .8f,    .001f,  4,     3000,  300,  .7f}},
    {41, C,  {0,    .35f,  40,     .6f,    .5f}},
    {41, Thuds, {}},
    {42, B,  {0,    1,     784,    .5f}},
    {42, B,  {.06f, 1,     1174.7f,.5f}},
    {42, B,  {.12f, 1,     1568,   .5f}},
    {42, B,  {.18f, 1,     2349.3f,.5f}},
    {42, NB, {0,    .9f,   .2f,    .2f,    2,     5000,  6500, .4f}},
    {42, S,  {0,    .8f,   98,     -1,     .4f,   .02f,  3}},
    {43, NL, {0,    1.4f,  .9f,    .2f,    1,     420,   240,  .7f,  17,   .5f}},
    {43, S,  {0,    1.4f,  46,     44,     .4f,   .2f,   1}},
    {43, C,  {.1f,  1.2f,  14,     .2f,    .3f}},
    {44, S,  {0,    .45f,  72,     34,     1,     .001f, 4}},
    {44, NL, {0,    .3f,   .8f,    .001f,  4,     1200,  100,  .7f}},
    {45, S,  {0,    .45f,  180,    540,    .9f,   .003f, 2.5f, 18,   .12f}},
    {45, T,  {0,    .45f,  360,    1080,   .2f,   .003f, 3,    18,   .12f}},
    {46, NL, {0,    .75f,  1,      .004f,  3,     5000,  500,  .7f}},
    {46, Chirps, {}},
    {47, S,  {0,    .5f,   400,    1600,   .5f,   .01f,  1.5f}},
    {47, B,  {.12f, .4f,   1568,        .25f}},
    {47, B,  {.17f, .4f,   1975.68f,    .25f}},
    {47, B,  {.22f, .4f,   2489.3568f,  .25f}},
    {47, B,  {.27f, .4f,   3136.5896f,  .25f}},
    {47, NB, {0,    .5f,   .2f,    .1f,    2,     5000,  6500, .7f}},
    {48, C,  {0,    .3f,   10,     .8f,    1}},
    {48, S,  {0,    .12f,  2300,   1800,   .2f,   .001f, 5}},
    {48, NB, {0,    .2f,   .25f,   .002f,  5,     5000,  3000, .7f}},
    {49, NB, {0,    .5f,   .8f,    .001f,  4,     4500,  1500, .6f}},
    {49, C,  {0,    .4f,   22,     .7f,    1}},
    {49, B,  {0,    .35f,  3000,   .2f}},
    {49, B,  {.05f, .35f,  4100,   .15f}},
    {50, Q,  {0,    .06f,  2000,   1200,   .3f,   .001f, 5}},
    {50, NB, {0,    .04f,  .4f,    .0005f, 6,     6000,  4000, .7f}},
    {51, S,  {0,    .26f,  230,    90,     1,     .001f, 5}},
    {51, NL, {0,    .1f,   .7f,    .001f,  6,     5000,  800,  .7f}},
    {51, Q,  {0,    .15f,  820,    500,    .2f,   .001f, 5}},
    {52, C,  {0,    .6f,   14,     .6f,    .6f}},
    {52, NB, {0,    .6f,   .35f,   .05f,   1.5f,  2800,  3200, .6f,  9,    .6f}},
    {53, NL, {0,    1.15f, 1,      .05f,   1.2f,  700,   1800, .5f,  13,   .2f}},
    {53, S,  {0,    1.1f,  70,     60,     .3f,   .05f,  1.2f}},
    {53, C,  {.05f, 1,     20,     .35f,   .6f}},
    {54, S,  {0,    1.3f,  55,     50,     .8f,   .01f,  2}},
    {54, NL, {0,    .9f,   .6f,    .005f,  2.5f,  1200,  150,  .7f}},
    {54, Q,  {0,    .9f,   185,    175,    .18f,  .003f, 3}},
    {54, Q,  {0,    .9f,   277,    262,    .12f,  .003f, 3}},
    {55, Q,  {0,    .24f,  523.3f, -1,     .22f,  .005f, 2}},
    {55, T,  {0,    .24f,  523.3f, -1,     .3f,   .005f, 2}},
    {55, Q,  {.12f, .24f,  659.3f, -1,     .22f,  .005f, 2}},
    {55, T,  {.12f, .24f,  659.3f, -1,     .3f,   .005f, 2}},
    {55, Q,  {.24f, .24f,  784,    -1,     .22f,  .005f, 2}},
    {55, T,  {.24f, .24f,  784,    -1,     .3f,   .005f, 2}},
    {55, Q,  {.36f, .24f,  1046.5f,-1,     .22f,  .005f, 2}},
    {55, T,  {.36f, .24f,  1046.5f,-1,     .3f,   .005f, 2}},
    {55, H,  {.25f, .2f,   .25f,   110,    80}},
    {55, H,  {.295f,.2f,   .3f,    110,    80}},
    {55, H,  {.34f, .2f,   .35f,   110,    80}},
    {55, H,  {.385f,.2f,   .4f,    110,    80}},
    {55, H,  {.43f, .2f,   .45f,   110,    80}},
    {55, H,  {.475f,.2f,   .5f,    110,    80}},
    {55, H,  {.52f, .2f,   .55f,   110,    80}},
    {55, Q,  {.55f, 1.6f,  523.3f, -1,     .12f,  .02f,  2.2f, 5,    .008f}},
    {55, T,  {.55f, 1.6f,  523.3f, -1,     .2f,   .02f,  2.2f, 5,    .008f}},
    {55, Q,  {.55f, 1.6f,  1046.5f,-1,     .12f,  .02f,  2.2f, 5,    .008f}},
    {55, T,  {.55f, 1.6f,  1046.5f,-1,     .2f,   .02f,  2.2f, 5,    .008f}},
    {55, Q,  {.55f, 1.6f,  1318.5f,-1,     .12f,  .02f,  2.2f, 5,    .008f}},
    {55, T,  {.55f, 1.6f,  1318.5f,-1,     .2f,   .02f,  2.2f, 5,    .008f}},
    {55, Q,  {.55f, 1.6f,  1568,   -1,     .12f,  .02f,  2.2f, 5,    .008f}},
    {55, T,  {.55f, 1.6f,  1568,   -1,     .2f,   .02f,  2.2f, 5,    .008f}},
    {55, H,  {.55f, .6f,   .9f,    120,    50}},
    {55, NB, {.55f, 1.4f,  .2f,    .05f,   2,     6000,  7000, .4f}},
    {56, S,  {0,    .08f,  900,    300,    .8f,   .001f, 6}},
    {56, NB, {0,    .04f,  .6f,    .0005f, 6,     3200,  2500, .7f}},
    {57, S,  {0,    .05f,  1400,   1650,   .5f,   .002f, 6}},
    {58, S,  {0,    .09f,  700,    1150,   .7f,   .001f, 5}},
    {58, T,  {0,    .06f,  1400,   -1,     .2f,   .001f, 6}},
    {59, S,  {0,    .13f,  900,    480,    .7f,   .001f, 4}},
    {60, B,  {0,    .2f,   1760,   .5f}},
    {60, B,  {.03f, .2f,   2637,   .3f}},
    {61, B,  {0,    .35f,  1046.5f,.4f}},
    {61, B,  {.06f, .35f,  1568,   .35f}},
};
// clang-format on

void RunBlock(FGlimmerfenSynthContext& Ctx, const FRecipeBlock& Block)
{
    const float* P = Block.P;
    // There is no default case, so an operation without a case here adds nothing to the sound and
    // reports nothing.
    switch (Block.Op)
    {
    case Sine:
    case Square:
    case Saw:
    case Triangle:
        // The waveform goes between the end frequency and the amplitude, so P[4] onwards lands one
        // place later in the tone than in the row. The second row of id 1 becomes start 0,
        // duration 0.17, 520 to 1280 Hz, waveform 3, amplitude 0.22, attack 0.004, decay 3 and no
        // vibrato. An end frequency of -1 is handed on unchanged.
        SynthTone(Ctx, {P[0], P[1], P[2], P[3], uint8(Block.Op), P[4], P[5], P[6], P[7], P[8]});
        break;
    case NoiseLow:
    case NoiseBand:
        // The band flag is inserted after the two cutoffs, so damping and tremolo follow it. In
        // the first row of id 34, P[7] to P[9] give damping 0.7, tremolo rate 22 and tremolo depth
        // 0.4.
        SynthNoise(Ctx, P[0], P[1], P[2], P[3], P[4], P[5], P[6], Block.Op == NoiseBand, P[7], P[8], P[9]);
        break;
    case Bell:
        // Bell rows carry a single fixed pitch, so rising figures are built from several rows with
        // staggered starts. In id 47 each bell is 1.26 times the one before: 1568, 1975.68,
        // 2489.3568, 3136.5896. Retuning the first means recomputing the other three to keep the
        // intervals.
        SynthBell(Ctx, P[0], P[1], P[2], P[3]);
        break;
    case Hit:
        // The duration is second in the row but last in the call. The row {.295, .2, .3, 110, 80}
        // of id 55 becomes start 0.295, amplitude 0.3, 110 to 80 Hz, duration 0.2. Passing P in
        // table order would swap loudness and length without a compile error.
        SynthHit(Ctx, P[0], P[2], P[3], P[4], P[1]);
        break;
    case Crackle:
        // The grain count is stored as a float like the other parameters and truncated here, so a
        // fractional count such as 10.9 would give 10 grains.
        SynthCrackle(Ctx, P[0], P[1], int32(P[2]), P[3], P[4]);
        break;
    case Growl:
        SynthGrowl(Ctx, P[0], P[1], P[2], P[3], P[4], P[5], P[6], P[7], P[8], P[9]);
        break;
    case Thuds:
        // The blocks of a sound share one context, so any random draws taken by the rows before
        // this one shift the numbers used here. Moving the Thuds row within id 41 can therefore
        // change how the thuds fall.
        for (int32 K = 0; K < 4; ++K)
        {
            // The first draw sets the start and the second the pitch; swapping them gives a
            // different sound from the same seed. With both draws at 0.5, a thud starts at 0.15 s
            // and falls from 375 to 337.5 Hz over 0.12 s.
            const float U1 = Ctx.Random();
            const float U2 = Ctx.Random();
            const float F = 250.f * (1.f + U2);
            SynthTone(Ctx, {0.3f * U1, 0.12f, F, 0.9f * F, 0, 0.4f, 0.001f, 8.f, 0.f, 0.f});
        }
        break;
    case Chirps:
        // For draws from 0 to 1 the starts lie between 0.08 and 0.65 s. With a length of 0.045 s
        // the last chirp ends by 0.695 s, inside the 0.75 s noise block of id 46.
        for (int32 K = 0; K < 12; ++K)
        {
            // Three draws per chirp, in the order start, pitch, loudness. Named variables keep
            // that order fixed however the expressions below are arranged. With all three at 0.5
            // the chirp starts at 0.365 s, rises from 625 to 1375 Hz and has amplitude 0.25.
            const float U1 = Ctx.Random();
            const float U2 = Ctx.Random();
            const float U3 = Ctx.Random();
            const float F = 350.f + 550.f * U2;
            SynthTone(Ctx, {0.08f + 0.57f * U1, 0.045f, F, 2.2f * F, 0, 0.15f + 0.2f * U3, 0.002f, 3.f, 0.f, 0.f});
        }
        break;
    }
}
}  // namespace

namespace GlimmerfenSynth
{
// Renders one effect into Out, replacing what was there. The sound depends on the id and the
// sample rate alone, as the random state is set anew from the id on each call. An id outside the
// valid range leaves Out empty.
void SynthesizeSound(int32 Id, int32 SampleRate, std::vector<float>& Out)
{
    // This comes before the range check so that a rejected id doesn't leave the previous sound in
    // Out. The blocks also need an empty start, since they add to the samples already present.
    Out.clear();
    if (Id < 0 || Id >= GlimmerfenSoundCount)
        return;
    FGlimmerfenSynthContext Ctx;
    // The context borrows the caller's vector, so the blocks write straight into the result and
    // nothing is copied back at the end.
    Ctx.Out = &Out;
    Ctx.SampleRate = SampleRate;
    // Each id gets its own starting state: 0 gives 1337, 1 gives 9256, 46 gives 365611. Changing
    // either constant changes the effects that use random draws, even with the table untouched.
    Ctx.Seed = Ctx.State = uint32(Id) * 7919u + 1337u;
    // The table is sorted by id: find the first row of this id.
    const auto* First = std::lower_bound(std::begin(Recipes), std::end(Recipes), Id, [](const FRecipeBlock& B, int32 V) { return B.Id < V; });
    // Runs the rows in table order until the id changes or the table ends. For id 41 that is the
    // noise, the crackle and then the thuds. If no row has this id, the search stops at the next
    // higher id or the end, and the loop body doesn't run.
    for (const auto* Block = First; Block != std::end(Recipes) && Block->Id == Id; ++Block)
        RunBlock(Ctx, *Block);
    // Scaling waits until the blocks have been summed, because their overlap decides the peak. The
    // amplitudes in a recipe therefore set the balance between its blocks, not the final loudness.
    NormalizeSound(Out, 0.9f);
}

// Builds a loop of two bars, 32 sixteenth steps, by layering drums, bass and stabs into one buffer
// of fixed length. Unlike the effects, it sets LoopLength so that sounds running past the end
// continue at the start.
void BuildBossMusic(int32 SampleRate, std::vector<float>& Out)
{
    // The tempo is also contained in two other numbers: the loop length of 3.6363637 s is 32 of
    // these steps, and the bass note length of 0.8522727 s is 7.5. All three have to change
    // together, or the loop seam drifts off the beat.
    constexpr double StepSeconds = 0.11363637;  // a sixteenth at 132 beats per minute
    // Adding 0.5 before the floor rounds to the nearest sample. At 44100 Hz the product is about
    // 160363.64, which gives 160364.
    const int32 Length = int32(std::floor(3.6363637 * SampleRate + 0.5));
    // The full loop is allocated as silence up front. The lower limit of one sample covers a
    // sample rate of 0, where Length comes out as 0.
    Out.assign(size_t(std::max(Length, 1)), 0.f);
    FGlimmerfenSynthContext Ctx;
    Ctx.Out = &Out;
    Ctx.SampleRate = SampleRate;
    // This must match the size given to Out above, because it marks the point where late sounds
    // wrap round.
    Ctx.LoopLength = std::max(Length, 1);
    Ctx.Seed = Ctx.State = 4242u;
    // Multiplies in double and narrows once at the end, so rounding does not build up from step to
    // step. Step 29 becomes about 3.29545 s.
    auto At = [StepSeconds](int32 Step) { return float(Step * StepSeconds); };

    // Kick.
    for (const int32 Step : {0, 3, 6, 8, 10, 16, 19, 22, 24, 26, 28, 30})
    {
        // Steps 0, 8, 16 and 24, the start of each half bar, get the full, higher-pitched kick.
        // The other eight are softer and start at 105 Hz.
        const bool bDown = Step % 8 == 0;
        // The kick on step 30 starts at about 3.409 s and lasts 0.4 s, so roughly 0.17 s of it
        // runs past the end of the loop.
        SynthHit(Ctx, At(Step), bDown ? 1.f : 0.65f, bDown ? 120.f : 105.f, 42.f, 0.4f);
    }
    // Snare.
    for (const int32 Step : {4, 12, 20, 28})
    {
        // Steps 4, 12, 20 and 28 are the second and fourth beats of each bar. The burst of band
        // noise gives the rattle, and the short falling triangle tone after it gives the drum a
        // pitch.
        SynthNoise(Ctx, At(Step), 0.14f, 0.55f, 0.001f, 6.f, 1800.f, 1200.f, true, 0.5f, 0.f, 0.f);
        SynthTone(Ctx, {At(Step), 0.06f, 420.f, 300.f, 3, 0.3f, 0.001f, 6.f, 0.f, 0.f});
    }
    // Hi-hat on every eighth, louder on the off-beats.
    for (int32 Step = 0; Step < 32; Step += 2)
        SynthNoise(Ctx, At(Step), 0.05f, Step % 4 == 2 ? 0.16f : 0.09f, 0.002f, 6.f, 6000.f, 6500.f, true, 0.4f, 0.f, 0.f);
    // Bass: a saw and a triangle an octave up, 7.5 steps per note.
    const float Notes[] = {55.f, 55.f, 65.4f, 49.f};
    // Each note fills half a bar, eight steps, and stops half a step early, which leaves a gap of
    // about 0.057 s before the next. The last one starts at step 24 and ends near 3.58 s, so the
    // bass doesn't cross the loop seam.
    for (int32 K = 0; K < 4; ++K)
    {
        SynthTone(Ctx, {At(8 * K), 0.8522727f, Notes[K], -1.f, 2, 0.12f, 0.01f, 2.f, 0.f, 0.f});
        SynthTone(Ctx, {At(8 * K), 0.8522727f, 2.f * Notes[K], -1.f, 3, 0.18f, 0.01f, 2.5f, 0.f, 0.f});
    }
    // Falling stabs at the end of the second bar (they wrap to the loop's start).
    for (int32 K = 0; K < 3; ++K)
    {
        // The three stabs start at 220, 180 and 140 Hz and each drops to 60 percent of its start:
        // 132, 108 and 84 Hz. They sit on steps 29 to 31, and the last is the one that crosses the
        // seam, by about 0.066 s.
        const float F = 220.f - 40.f * K;
        SynthTone(Ctx, {At(29 + K), 0.18f, F, 0.6f * F, 0, 0.6f, 0.001f, 4.f, 0.f, 0.f});
    }
    // Runs after the stabs because their wrapped tail adds to the opening kick and can raise the
    // peak.
    NormalizeSound(Out, 0.85f);
    // Holds the result to exactly one loop: extra samples would be cut and missing ones filled
    // with silence. A different length would put a gap or a jump in the rhythm at each repeat.
    Out.resize(size_t(Ctx.LoopLength), 0.f);
}
}  // namespace GlimmerfenSynth
