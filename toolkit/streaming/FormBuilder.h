#pragma once
// Builds components from a read description: the root's values, then each child created by
// class name, owned by the root, assigned to the root's published field of the same name and
// placed inside the component whose record holds it; values applied in stream order, events
// bound to the root's published methods by name. Read, then build: the tree is complete and
// well-formed before the first component is touched.

#include "toolkit/objects/Component.h"
#include "toolkit/objects/Result.h"
#include "toolkit/streaming/StreamError.h"
#include "toolkit/streaming/StreamTree.h"

#include <vector>

namespace Streaming {

struct BuildOptions {
    Dialect SourceDialect = Dialect::A;
    // The classes a child may be besides those of the root's published fields.
    const TClassRegistry* Classes = nullptr;
};

// Returns every component built, the root first, in creation order, each still Loading; ending
// that and calling Loaded is left to the caller, once all of them exist.
Result<std::vector<TComponent*>, StreamError>
BuildComponents(const ObjectRecord& record, TComponent& root, const BuildOptions& options);

} // namespace Streaming
