// The launcher's command line: argv in, FLaunchOptions out, nothing else touched.
//
// Parsing is strict and all-or-nothing: every argument must be a known flag, each flag may appear once,
// values are checked for form and range, and the first problem ends the parse with a one-line message
// that names the flag or value. The parser never prints, exits or reads the environment; the caller
// decides what help, version and errors do.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/String.h"

// What the command line asked for. The defaults are what a bare `glimmerfen` runs with.
struct FLaunchOptions
{
    FString MapPath;               // --map PATH: "/Game/Maps/L_Play" or "L_Play"; empty = the default map. Not resolved here.
    bool bHeadless = false;        // --headless: null renderer, offline audio, no window
    int32 Frames = -1;             // --frames N: run N frames (1..2147483647) then exit; -1 = run until quit
    double FixedDeltaSeconds = 0;  // --fixed-dt S: game step per frame in seconds (0 < S <= 1); 0 = real time
    FString UserDir;               // --user-dir DIR: saves, logs and settings; empty = default (XDG data dir)
    FString ScreenshotPath;        // --screenshot FILE: write the frame after Frames (default 1) as PNG (name ends in .png)
    int32 ResolutionX = 1280;      // --resolution WxH: width in pixels (64..16384)
    int32 ResolutionY = 720;       // --resolution WxH: height in pixels (64..16384)
    bool bFullscreen = false;      // --fullscreen
    bool bShowHelp = false;        // --help / -h
    bool bShowVersion = false;     // --version
};

enum class EParseResult : uint8
{
    Ok,
    Error,
};

// Parses Argv[1..Argc-1] (Argv[0], the program name, is skipped; Argc <= 1 gives the defaults).
// Accepted: the flags above, value flags as `--flag value` or `--flag=value`. Errors: an unknown flag,
// a positional argument (including a bare "-" or "--"), a value flag without a value or with an empty
// one, a value given to a switch (`--headless=1`), a flag given twice (-h and --help are one flag),
// a number that is not plain decimal digits (for --frames and --resolution: "12x", "+5", "1e3" and
// " 5" are errors; --fixed-dt also takes a fraction or an exponent such as "0.02" or "2e-2") or is out
// of range, a --resolution that is not WIDTHxHEIGHT, a --screenshot name not ending in ".png".
// In the `--flag value` form an argument starting with '-' is never taken as the value (so
// `--map --headless` reports the missing map); `--flag=value` takes anything after the '='.
// --help and --version do not stop the parse: the rest of the line must still be valid.
// On Ok, Out holds the parsed options and OutError is emptied. On Error, Out is left exactly as it
// was and OutError holds one line (no newline) naming the bad flag or value.
EParseResult ParseCommandLine(int Argc, const char* const* Argv, FLaunchOptions& Out, FString& OutError);

// The --help text: a usage line, every flag with its value and meaning, the default user folder and a
// summary of the controls. Lines are at most 80 columns; the text ends with a newline.
FString GetUsageText();

// The --version text: "glimmerfen <version>" and a newline.
FString GetVersionText();

// An error from ParseCommandLine as the launcher prints it on stderr before exiting with code 2:
// "glimmerfen: <error>\nTry 'glimmerfen --help'.\n".
FString FormatError(const FString& Error);
