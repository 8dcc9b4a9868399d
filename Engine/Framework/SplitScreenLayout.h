// FSplitScreenLayout: how the local players share the screen. Every local player of the game
// instance whose player controller lives in the world gets one band of the screen, in the order the
// players were made:
//   1 player:  the whole screen;
//   2 players: the top half and the bottom half (horizontal bands);
//   3 players: the first player the top half, the other two the bottom half's left and right;
//   4 players: quarters, left to right and top to bottom;
//   more:      a grid of ceil(sqrt(N)) columns, filled row by row.
// Each player's camera is drawn into its band (at the band's aspect ratio, keeping the camera's
// horizontal field of view across the band) and its player-screen widgets are laid out in it;
// widgets added to the whole viewport span the whole screen over every band.
#pragma once

#include "Core/CoreTypes.h"

#include <vector>

class APlayerController;
class UWorld;

// A part of the screen as fractions of its size, from the top left.
struct FScreenBand
{
    double X = 0.0, Y = 0.0;           // 0..1
    double Width = 1.0, Height = 1.0;  // 0..1
};

class FSplitScreenLayout
{
public:
    // Band Index (0-based) of NumPlayers; the whole screen for one player or fewer, or an index
    // outside 0..NumPlayers-1.
    static FScreenBand GetBand(int32 NumPlayers, int32 Index);
    // The player controllers that see World, one per band, in band order: the game instance's local
    // players whose controller is live and in World.
    static std::vector<APlayerController*> GetScreenPlayers(const UWorld& World);
    // Controller's band among its world's screen players; the whole screen when it is alone or not one
    // of them.
    static FScreenBand GetPlayerBand(const APlayerController* Controller);
    // A band in whole pixels of a Width x Height screen. Edges are rounded from the fractions, so
    // neighbouring bands meet without a gap or an overlap.
    static void ToPixels(const FScreenBand& Band, int32 Width, int32 Height, int32& OutX, int32& OutY, int32& OutWidth, int32& OutHeight);
};
