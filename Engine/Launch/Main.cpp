// The glimmerfen executable: parses the command line and runs the engine loop.
#include "Launch/CommandLine.h"
#include "Launch/EngineLoop.h"

#include <csignal>
#include <cstdio>

namespace
{
void HandleSignal(int) { FEngineLoop::RequestExit(); }
}

int main(int Argc, char** Argv)
{
    FLaunchOptions Options;
    FString Error;
    if (ParseCommandLine(Argc, Argv, Options, Error) != EParseResult::Ok)
    {
        std::fputs(*FormatError(Error), stderr);
        return 2;
    }
    if (Options.bShowHelp)
    {
        std::fputs(*GetUsageText(), stdout);
        return 0;
    }
    if (Options.bShowVersion)
    {
        std::fputs(*GetVersionText(), stdout);
        return 0;
    }
    // A closed terminal (SIGHUP) ends the game as cleanly as Ctrl+C and a polite kill.
    std::signal(SIGINT, HandleSignal);
    std::signal(SIGTERM, HandleSignal);
    std::signal(SIGHUP, HandleSignal);
    FEngineLoop Loop;
    return Loop.Run(Options);
}
