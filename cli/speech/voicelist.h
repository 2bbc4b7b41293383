// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The voices eSpeak NG has installed, for speak --list-voices.
//
// As a speech does (see SpeechProcess), the listing loads the library in a child process of
// its own, so that the tool itself never loads it: the child sets the library up with the
// voice data folder, sends each voice through a pipe as a line "language TAB name TAB file"
// (or one line "!" and what failed), and ends. What the library writes goes nowhere. A
// child that fails or crashes is a Failure saying so.

#include "cli/speech/speechsynth.h"

#include <optional>
#include <string>
#include <vector>

std::vector<SpeechSynth::InstalledVoice>
InstalledVoices(const std::optional<std::string>& dataFolder);
