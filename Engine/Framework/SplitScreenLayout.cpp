/*
 * Splits the screen among the local players whose controllers are in one world. GetPlayerBand
 * finds a controller's place in the list from GetScreenPlayers and passes it with the list's size
 * to GetBand, which works in fractions; ToPixels then fits a band to a real screen size.
 */
#include "Framework/SplitScreenLayout.h"

#include "Framework/GameInstance.h"
#include "Framework/LocalPlayer.h"
#include "Framework/PlayerController.h"
#include "Framework/World.h"

#include <algorithm>
#include <cmath>

FScreenBand FSplitScreenLayout::GetBand(int32 NumPlayers, int32 Index)
{
    if (NumPlayers <= 1 || Index < 0 || Index >= NumPlayers)
        return FScreenBand();
    if (NumPlayers == 2)
        return {0.0, 0.5 * Index, 1.0, 0.5};
    if (NumPlayers == 3)
        return Index == 0 ? FScreenBand{0.0, 0.0, 1.0, 0.5} : FScreenBand{0.5 * (Index - 1), 0.5, 0.5, 0.5};
    const int32 Columns = int32(std::ceil(std::sqrt(double(NumPlayers))));
    const int32 Rows = (NumPlayers + Columns - 1) / Columns;
    // Five players get 3 columns and 2 rows, so index 4 falls in column 1, row 1, at X 1/3, Y 1/2.
    return {double(Index % Columns) / Columns, double(Index / Columns) / Rows, 1.0 / Columns, 1.0 / Rows};
}

std::vector<APlayerController*> FSplitScreenLayout::GetScreenPlayers(const UWorld& World)
{
    std::vector<APlayerController*> Out;
    const UGameInstance* GI = World.GetGameInstance();
    if (!GI)
        return Out;
    // A player skipped here takes no band, so those after it move up.
    for (const ULocalPlayer* Player : GI->GetLocalPlayers())
        if (APlayerController* PC = Player ? Player->PlayerController : nullptr; IsValid(PC) && PC->GetWorld() == &World)
            Out.push_back(PC);
    return Out;
}

FScreenBand FSplitScreenLayout::GetPlayerBand(const APlayerController* Controller)
{
    const UWorld* World = Controller ? Controller->GetWorld() : nullptr;
    if (!World)
        return FScreenBand();
    const std::vector<APlayerController*> Players = GetScreenPlayers(*World);
    const auto It = std::find(Players.begin(), Players.end(), Controller);
    return It == Players.end() ? FScreenBand() : GetBand(int32(Players.size()), int32(It - Players.begin()));
}

void FSplitScreenLayout::ToPixels(const FScreenBand& Band, int32 Width, int32 Height, int32& OutX, int32& OutY, int32& OutWidth, int32& OutHeight)
{
    const auto Edge = [](double Fraction, int32 Size) { return int32(std::lround(std::clamp(Fraction, 0.0, 1.0) * Size)); };
    OutX = Edge(Band.X, Width);
    OutY = Edge(Band.Y, Height);
    // The size is the difference of two rounded edges: on a width of 101, halves become 0 to 51
    // and 51 to 101, 51 and 50 pixels wide.
    OutWidth = Edge(Band.X + Band.Width, Width) - OutX;
    OutHeight = Edge(Band.Y + Band.Height, Height) - OutY;
}
