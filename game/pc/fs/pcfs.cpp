#include "game/pc/fs/pcfs.h"

#include "platform/platform.h"

bool pcfs_root(std::string& out) {
    std::string base;
    if (!plat::fs_documents_folder(base)) {
        if (!plat::fs_module_path(base)) return false;
        base.erase(base.find_last_of('\\') + 1);
    }
    std::string root;
    if (!plat::path_join(root, base, "Dialgrad Veve")) return false;
    plat::fs_make_folder(root);
    const int64_t attributes = plat::fs_attributes(root);
    if (attributes < 0 || !(attributes & plat::kAttrDirectory)) return false;
    out = root;
    return true;
}
