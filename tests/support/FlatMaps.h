#pragma once
// Flat maps of a test's own content folder: the map list and each map's archives, so that a
// map load finds real terrain.

#include <initializer_list>
#include <string>

// Writes "Res-Map/ms.wok" and the archives of each map number, `tiles` x `tiles` at height 0 under
// the content folder; false with `error` set.
bool WriteFlatMaps(const std::string& contentDir, std::initializer_list<int> mapNumbers, int tiles, std::string& error);
