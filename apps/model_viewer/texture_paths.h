// SPDX-License-Identifier: MIT
/*
 * texture_paths.h: where on disk the texture a model names is, as a user
 * who copied the model and its pictures from another system expects it to
 * be found.
 *
 * Relies on POSIX directory reading only; nothing is opened but folders.
 */
#ifndef MODEL_VIEWER_TEXTURE_PATHS_H
#define MODEL_VIEWER_TEXTURE_PATHS_H

#include <string>

/* The file the texture `name` of the model at modelPath stands for, tried in
 * this order:
 *   1. the name as written (backslashes read as slashes), relative to the
 *      model's folder; an absolute name or one with a drive letter is taken
 *      by its file name alone, so that a model never shows a file from
 *      elsewhere on this machine;
 *   2. the same path with each part matched regardless of letter case;
 *   3. the file name alone, regardless of case, in the model's folder and
 *      then in the folders below it (a few levels deep);
 *   4. for formats whose skins are named after the model (MD2, MD3, MDL) or
 *      for a name assimp made up ("$texture..."), a picture named as the
 *      model is, whatever its extension, or the one picture whose name
 *      starts with the model's.
 * Returns the path of the first that names a regular file, or the path of
 * step 1 when none does (for the warning). */
std::string findTextureFile(const std::string& modelPath, const std::string& name);

#endif
