// Shared between Explorer's window and its dialogs.
#pragma once

#include "game/pc/fs/explorer.h"

// Opens a context menu at the pointer: the item menu of an entry or the background menu.
void explorer_open_context(GameState& game, ExplorerMenu menu, int entry);
// Lists the current place again, keeping the selection by name.
void explorer_relist(GameState& game);
// The dialogs: the delete confirmation of the selected entry, Properties and "Открыть с помощью".
void explorer_confirm_delete(GameState& game);
// Properties of an entry (`path` below the root, empty for an invented item) or of a real folder.
void explorer_properties(GameState& game, const pcfs::Entry& entry, const std::string& path);
void explorer_open_with(GameState& game, const std::string& path);
