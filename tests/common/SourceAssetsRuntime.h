// A runtime whose asset store reads the source tree's assets, for tests of code that reads the
// designer's data by name without a scene (the words of the strings tables, say).
#pragma once

#include "engine/assets/AssetStore.h"
#include "engine/core/Runtime.h"
#include "tests/common/SourceTree.h"

namespace mf::test {

struct SourceAssetsRuntime {
    eng::Runtime rt;
    eng::AssetStore assets{SourceAssetsDir()};

    SourceAssetsRuntime() { rt.SetService<eng::AssetStore>(&assets); }
    SourceAssetsRuntime(const SourceAssetsRuntime&) = delete;
    SourceAssetsRuntime& operator=(const SourceAssetsRuntime&) = delete;
};

} // namespace mf::test
