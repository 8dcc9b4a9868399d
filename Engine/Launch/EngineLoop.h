// FEngineLoop: start-up, the frame loop and shut-down of the game process. It applies the
// command-line options (user folder, log file), starts the modules and the game engine on the
// requested map, and steps frames at a fixed delta or on real time until the frame count is reached
// or the process is asked to quit.
#pragma once

#include <functional>

#include "Launch/CommandLine.h"

class UGameEngine;

// Starts the process's audio device: the sound card through SDL in a windowed run, the headless
// offline device otherwise; when the sound card cannot be opened one line is logged and the run is
// silent (headless device).
void StartAudioForLaunch(bool bHeadless);

class UWorld;

class FEngineLoop
{
public:
    // Returns the process exit code: 0 on a clean run, 1 when the game could not start (no display,
    // no renderer, no map, a user folder it cannot write saves into: one line on stderr), 2 when
    // --map names a map that does not exist (the command-line error on stderr, before anything
    // starts; a level change during play still falls back to the default map).
    int32 Run(const FLaunchOptions& Options);

    // Called before each frame's tick with the current world and the frame's number (from 0), for
    // scripted runs (tests drive input through it); empty by default.
    std::function<void(UWorld* World, int64 Frame)> OnBeforeFrame;

    // Empty when the map option is empty or names a map in Content/Maps; else the error line.
    static FString CheckMapOption(const FString& MapPath);
    // Empty when the user folder's SaveGames/ exists or can be made and takes new files; else the
    // line that says why not.
    static FString CheckUserFolder();

    // Asks the running loop to finish after the current frame (signal handlers, window close).
    static void RequestExit();
    static bool IsExitRequested();
};
