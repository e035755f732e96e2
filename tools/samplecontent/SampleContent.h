#pragma once
// The sample content folder: every file the client opens at start, built by the project's own
// writers, so that a local run and the start-up tests have content to read.

#include <string>

// Writes the folder at `dir` (created when missing): the static-data cache with its recovery copy,
// the game-rule tables, the sample models, the banned-word list and the quest scripts enciphered with
// the archive keys of the client settings, the map list of the cache's maps, the interface pictures,
// the sample effects, the sound archive and music files, and the other resource folders empty.
// False with `error` set on failure.
bool BuildSampleContent(const std::string& dir, std::string& error);
