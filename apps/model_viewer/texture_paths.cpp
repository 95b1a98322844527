// SPDX-License-Identifier: MIT
/*
 * texture_paths.cpp: finding a texture file by the name a model gives it.
 *
 * The search stays inside the model's folder tree: the folders below the
 * model's are read a bounded number of levels and entries deep, symbolic
 * links to folders are not followed, and a name is only ever matched
 * against entries read from those folders.
 */
#include "texture_paths.h"

#include <strings.h>
#include <algorithm>
#include <cctype>
#include <deque>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace {

/* How far below the model's folder a texture is looked for by its name, and
 * how many folder entries that search reads at most: enough for a model
 * with its pictures in a "textures" folder, bounded in a home folder. */
constexpr int kSearchDepth = 3;
constexpr int kSearchEntries = 20000;

/* Image extensions tried for a skin named after its model. */
const char* const kImageExtensions[] = {"png", "jpg", "jpeg", "bmp", "tga", "pcx", "gif", "psd"};

bool isRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string fileName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

/* The folder's entries, "." and ".." left out. */
std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    closedir(dir);
    std::sort(names.begin(), names.end()); /* the same match on every run */
    return names;
}

/* The entry of `folder` spelt as `name` regardless of case, or empty. An
 * exact spelling wins over another case. */
std::string entryLike(const std::string& folder, const std::string& name) {
    std::string found;
    for (const std::string& entry : entriesOf(folder)) {
        if (entry == name) {
            return entry;
        }
        if (found.empty() && strcasecmp(entry.c_str(), name.c_str()) == 0) {
            found = entry;
        }
    }
    return found;
}

/* The relative path under `folder` with each part matched regardless of
 * case; ".." and "." are passed through as they are. Empty when a part has
 * no match. */
std::string pathLike(const std::string& folder, const std::string& relative) {
    std::string resolved = folder;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string::npos) {
            end = relative.size();
        }
        const std::string part = relative.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") {
            continue;
        }
        const std::string entry = part == ".." ? part : entryLike(resolved, part);
        if (entry.empty()) {
            return "";
        }
        resolved += entry + (end < relative.size() ? "/" : "");
    }
    return resolved;
}

/* The first regular file below `folder` whose name `matches`, the model's
 * folder first, then breadth first down to kSearchDepth levels. */
template <typename Match>
std::string searchTree(const std::string& folder, Match matches) {
    struct Pending {
        std::string path; /* with a trailing slash, or empty */
        int depth;
    };
    std::deque<Pending> pending{{folder, 0}};
    int read = 0;
    while (!pending.empty() && read < kSearchEntries) {
        const Pending item = pending.front();
        pending.pop_front();
        for (const std::string& entry : entriesOf(item.path)) {
            if (++read > kSearchEntries) {
                break;
            }
            const std::string path = item.path + entry;
            struct stat info;
            if (lstat(path.c_str(), &info) != 0) {
                continue;
            }
            if (S_ISDIR(info.st_mode)) {
                if (item.depth < kSearchDepth) {
                    pending.push_back({path + "/", item.depth + 1});
                }
            } else if (matches(entry) && isRegularFile(path)) {
                return path;
            }
        }
    }
    return "";
}

std::string stemOf(const std::string& path) {
    const std::string name = fileName(path);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string extensionOf(const std::string& path) {
    const std::string name = fileName(path);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? "" : lowered(name.substr(dot + 1));
}

bool isImageName(const std::string& name) {
    const std::string extension = extensionOf(name);
    return std::any_of(std::begin(kImageExtensions), std::end(kImageExtensions),
                       [&](const char* known) { return extension == known; });
}

/* A skin beside a model that names none (or one assimp made up): the
 * picture named as the model, else the only picture whose name begins with
 * the model's. */
std::string skinNamedAfter(const std::string& folder, const std::string& modelPath) {
    const std::string stem = lowered(stemOf(modelPath));
    std::string exact, prefixed;
    int prefixedCount = 0;
    for (const std::string& entry : entriesOf(folder)) {
        if (!isImageName(entry) || !isRegularFile(folder + entry)) {
            continue;
        }
        const std::string name = lowered(entry);
        if (exact.empty() && lowered(stemOf(entry)) == stem) {
            exact = folder + entry;
        } else if (name.compare(0, stem.size(), stem) == 0) {
            prefixed = folder + entry;
            ++prefixedCount;
        }
    }
    return !exact.empty() ? exact : prefixedCount == 1 ? prefixed : "";
}

}  // namespace

std::string findTextureFile(const std::string& modelPath, const std::string& name) {
    const std::size_t slash = modelPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : modelPath.substr(0, slash + 1);
    std::string relative = name;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const bool drive = relative.size() > 2 && relative[1] == ':' && relative[2] == '/';
    if ((!relative.empty() && relative[0] == '/') || drive) {
        relative = fileName(relative);
    }
    const std::string asWritten = folder + relative;
    if (isRegularFile(asWritten)) {
        return asWritten;
    }
    const std::string anyCase = pathLike(folder, relative);
    if (!anyCase.empty() && isRegularFile(anyCase)) {
        return anyCase;
    }
    const std::string wanted = fileName(relative);
    if (!wanted.empty()) {
        const std::string byName = searchTree(folder, [&wanted](const std::string& entry) {
            return strcasecmp(entry.c_str(), wanted.c_str()) == 0;
        });
        if (!byName.empty()) {
            return byName;
        }
    }
    const std::string format = extensionOf(modelPath);
    if (wanted.empty() || wanted[0] == '$' || format == "md2" || format == "md3" ||
        format == "mdl") {
        const std::string skin = skinNamedAfter(folder, modelPath);
        if (!skin.empty()) {
            return skin;
        }
    }
    return asWritten;
}
