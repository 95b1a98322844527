// SPDX-License-Identifier: MIT
/*
 * model_io.h: the files assimp opens while it reads a model, and the one
 * memory budget of that reading.
 *
 * Every file a model pulls in (an OBJ's material library, a glTF's
 * buffers, the model file itself) is opened here as the model file is:
 * only a regular file, opened without blocking and checked on the open
 * descriptor, so a FIFO or a device named by a model cannot stall or touch
 * anything. Each distinct file opened raises the memory budget by what its
 * size can justify, once, however many times the model names it; and the
 * bytes read from the files the model names may not pass kReadsPerByte
 * times their distinct sizes, so a model that names one large file over and
 * over is refused after a few reads instead of holding a copy for each
 * naming.
 * Relies on assimp's IOSystem interface and on allocation_limit.h.
 */
#ifndef MODEL_VIEWER_MODEL_IO_H
#define MODEL_VIEWER_MODEL_IO_H

#include <assimp/IOSystem.hpp>

#include <cstddef>
#include <set>
#include <string>
#include <utility>

#include <sys/types.h>

#include "allocation_limit.h"

class ModelFiles : public Assimp::IOSystem {
public:
    /* The model file may use bytesPerModelByte of the budget for each of its
     * bytes, every other file bytesPerOtherByte. */
    ModelFiles(const std::string& modelPath, AllocationBudget* budget,
               std::size_t bytesPerModelByte, std::size_t bytesPerOtherByte);

    bool Exists(const char* path) const override;
    char getOsSeparator() const override;
    Assimp::IOStream* Open(const char* path, const char* mode) override;
    void Close(Assimp::IOStream* stream) override;

    /* How many times over the files a model names may be read in all. */
    static constexpr std::size_t kReadsPerByte = 4;

    /* The first file refused, for not being a regular file or for being
     * read too often: "PATH: reason", or empty. A loader may carry on
     * without such a file; the model is refused all the same, since it
     * names something no model should. */
    const std::string& refusal() const {
        return refusal_;
    }

    /* Called by the streams before they read: false (and the refusal
     * recorded) when bytes more from path would pass what may be read. */
    bool mayRead(const std::string& path, std::size_t bytes);

private:
    using FileId = std::pair<dev_t, ino_t>;

    AllocationBudget* budget_;
    std::size_t bytesPerModelByte_;
    std::size_t bytesPerOtherByte_;
    FileId model_{};
    std::set<FileId> counted_;
    std::size_t distinctBytes_ = 0;
    std::size_t bytesRead_ = 0;
    std::string refusal_;
};

#endif
