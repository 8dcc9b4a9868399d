// A headless engine (with the offline audio device) whose frames also tick, lay out and draw the widgets, as the main loop does:
// the world first, then the widgets on the same real delta.
#pragma once

#include "Shared/AudioFixture.h"

#include "Framework/PlayerController.h"
#include "UI/WidgetViewport.h"

class FWidgetTestFixture : public FAudioFixture
{
protected:
    void SetUp() override
    {
        FAudioFixture::SetUp();
        FWidgetViewport::Get().Reset();
    }
    void TearDown() override
    {
        FAudioFixture::TearDown();
        FWidgetViewport::Get().Reset();
    }

    void Frames(int32 Count = 1, float Delta = 1.f / 60.f)
    {
        for (int32 I = 0; I < Count; ++I)
        {
            Engine->Tick(Delta);
            FWidgetViewport::Get().Tick(Delta, Width, Height);
            Overlay.Reset();
            FWidgetViewport::Get().Paint(Overlay, Width, Height);
        }
    }
    // A key press and release through the widgets first, as the platform router sends it.
    bool PressKey(const char* Key)
    {
        const bool bTaken = FWidgetViewport::Get().HandleKey(PC(), FName(Key), true, false);
        FWidgetViewport::Get().HandleKey(PC(), FName(Key), false, false);
        return bTaken;
    }
    APlayerController* PC() const { return World() ? World()->GetFirstPlayerController() : nullptr; }

    int32 Width = 1920, Height = 1080;
    FOverlayDrawList Overlay;
};
