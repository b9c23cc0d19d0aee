#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "data/referencetables.h"
#include "platform/platform.h"

struct AppPaths;
struct ProgramState;

// The steps of start-up that need no window, in the order start-up runs them. Each step that
// can fail has already shown its message (through the platform layer) when it returns false.

// AppFolder from the current directory (with a trailing "/"), and IniFile.
AppPaths ResolveAppPaths(const QString& currentDirectory);

// The messages of start-up steps that ran where no message may be shown (a worker thread),
// in the order the steps gave them; ok is false when the steps ended start-up.
struct StepMessages {
    bool ok = true;
    std::vector<Message> messages;
};

// Shows the messages in their order through the platform layer; returns ok.
bool ShowStepMessages(const StepMessages& steps);

// Tests the four required data files in order, one warning per missing file, then the abort
// message when any is missing; notes whether the two optional map files are there.
StepMessages FindDataFiles(AppPaths& paths);
inline bool CheckDataFiles(AppPaths& paths) { return ShowStepMessages(FindDataFiles(paths)); }

// Opens the databases, builds the tile grid, loads the four reference tables and the
// flights with the destination names, and starts the map's sources. A data file that cannot
// be read is reported naming the file and the table. An optional map file that cannot be
// read is reported once and then counts as missing; region rows with unusable bounds are
// reported once and left out. Touches nothing but state and the files.
StepMessages ReadProgramData(ProgramState& state);
inline bool OpenProgramData(ProgramState& state) {
    return ShowStepMessages(ReadProgramData(state));
}

// The paths of the current directory, the file check and, when all files are there, the
// data: the start-up steps before the main window, without a message shown, so that they can
// run beside the splash window.
StepMessages PrepareProgramData(ProgramState& state, const QString& currentDirectory);

// The longest splash time: a minute is longer than anyone waits for a picture.
inline constexpr int kMaxSplashSeconds = 60;

// SplashWindow/SecondsToShow read without a default: its number (negative → 0, above
// kMaxSplashSeconds → kMaxSplashSeconds), or 2 when the key is missing.
int ReadSplashSeconds(const QString& iniFile);

// The font, colour, flight-colour and centre settings over the loaded defaults; each ends
// start-up when a missing key's default cannot be written.
bool ReadFontSettings(const QString& iniFile, FontTable& fonts);
bool ReadColorSettings(const QString& iniFile, ColorTable& colors);
bool ReadFlightColorSettings(const QString& iniFile, std::vector<FSrvEntry>& services);
bool ReadRegionSettings(const QString& iniFile, RegionEntry& world);
// The flight dialogs' defaults of section Program; never fails.
void ReadProgramSettings(ProgramState& state);

// Whether a font name is one of the installed families, ignoring case, with or without the
// bracketed foundry ("Nimbus Sans" and "Nimbus Sans [urw]" are the same family).
bool IsInstalledFamily(const QString& name, const QStringList& installedFamilies);

// A font name is kept only when installed (IsInstalledFamily), else "Arial"; a size outside
// 6..14 becomes 7 (row 0) or 8 (row 1).
void ValidateFonts(FontTable& fonts, const QStringList& installedFamilies);

// Clamps each component to 0..255.
void LimitRgb(std::int16_t& red, std::int16_t& green, std::int16_t& blue);

// Fills the world row from its centre code and longitude: centre 0 for "0", -75 for "1",
// else the stored longitude; the 350-degree world view around it.
void SetWorldView(RegionEntry& world);

// The program state before the first show: the requested view is the world view, zoom box
// and high resolution off, the flight dialogs' counters reset, the random numbers seeded,
// both delimitation sets at their defaults.
void PrepareProgramState(ProgramState& state);

// All the settings steps after the main window's load: splash seconds, fonts, colours,
// flight colours, centre, program defaults, then the program state. False ends start-up.
bool ReadStartSettings(ProgramState& state, int& splashSeconds);

// Waits until splashSeconds have passed since start (a time of day in seconds), across
// midnight too, keeping the windows painted.
void WaitForSplashEnd(double start, int splashSeconds);
