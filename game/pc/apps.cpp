/*
 * Builds the table of installed programs, indexed by window kind, and maps between kinds and input
 * targets. pc_installed_apps fills one slot per program. pc_kind_target asks the kind's row first
 * and falls back to a fixed table. pc_target_kind maps a target back to its kind.
 */
#include "game/pc/apps.h"

#include "game/game_state.h"
#include "game/pc/browser/browser.h"
#include "game/pc/buttons/buttons.h"
#include "game/pc/dialup/dialup.h"
#include "game/pc/fs/documents.h"
#include "game/pc/ftp/ftp.h"
#include "game/pc/messenger/messenger.h"
#include "game/pc/mines/mines.h"
#include "game/pc/solitaire/solitaire.h"
#include "game/pc/squeeze/squeeze.h"

PcApps pc_installed_apps() {
    PcApps apps{};
    apps[KindBrowser] = &browser_app();
    apps[KindDialup] = &dialup_app();
    apps[KindDocuments] = &documents_app();
    apps[KindFtp] = &ftp_app();
    apps[KindMessenger] = &messenger_app();
    apps[KindMinesweeper] = &mines_app();
    apps[KindSolitaire] = &solitaire_app();
    apps[KindButtonMaker] = &buttonmaker_app();
    apps[KindCompressor] = &squeeze_app();
    return apps;
}

int pc_kind_target(const GameState& game, int kind, int x, int y) {
    // Indexed by kind; used only when the kind's row is missing or has no target_at.
    static constexpr int kTargets[kPcKinds] = {
        TargetBrowser,   TargetNone,        TargetExplorer,  TargetFtp,         TargetCompressor,
        TargetMessenger, TargetMinesweeper, TargetSolitaire, TargetButtonMaker, TargetMail,
    };
    // Out-of-range kinds give TargetNone before either table is indexed.
    if (kind < 0 || kind >= kPcKinds) return TargetNone;
    const PcApp* app = game.pc.apps[static_cast<size_t>(kind)];
    if (app && app->target_at) return app->target_at(game, x, y);
    return kTargets[kind];
}

int pc_target_kind(int target) {
    // Indexed by target value: 0 has no kind, and both the explorer and notepad targets (2 and 3)
    // belong to KindDocuments.
    static constexpr int kKinds[] = {-1,
                                     KindBrowser,
                                     KindDocuments,
                                     KindDocuments,
                                     KindFtp,
                                     KindMessenger,
                                     KindCompressor,
                                     KindButtonMaker,
                                     KindMinesweeper,
                                     KindSolitaire,
                                     KindMail};
    return target >= 0 && target < static_cast<int>(std::size(kKinds)) ? kKinds[target] : -1;
}
