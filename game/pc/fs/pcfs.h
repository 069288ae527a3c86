// The in-game computer's documents: the folder "Dialgrad Veve" in the player's documents folder.
#pragma once

#include "game/pc/fs/fs_rules.h"

#include <string>

// The root folder, created when missing. False when neither the documents folder nor the
// program's own folder can hold it.
bool pcfs_root(std::string& out);
