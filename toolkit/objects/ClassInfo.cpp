/*
 * Answers questions about classes from their static descriptions, by walking from a class up
 * through its Parent links to the root. A registry finds the descriptions themselves by name.
 */
#include "toolkit/objects/ClassInfo.h"

#include <algorithm>

// A class inherits from itself here. Descriptions are compared by address, so each class needs
// exactly one.
bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
    for (const TClassInfo* c = this; c; c = c->Parent)
        if (c == &other) return true;
    return false;
}

namespace {

// The class's own table is searched before its parent's, so a redeclared name hides the inherited
// one.
template <typename Member, typename Table>
const Member* FindIn(const TClassInfo* info, std::string_view name, Table table) {
    for (const TClassInfo* c = info; c; c = c->Parent)
        for (const Member& member : c->*table)
            if (SameIdentifier(member.Name, name)) return &member;
    return nullptr;
}

} // namespace

const TPropertyInfo* TClassInfo::FindProperty(std::string_view name) const {
    return FindIn<TPropertyInfo>(this, name, &TClassInfo::Properties);
}

const TFieldInfo* TClassInfo::FindField(std::string_view name) const {
    return FindIn<TFieldInfo>(this, name, &TClassInfo::Fields);
}

const TMethodInfo* TClassInfo::FindMethod(std::string_view name) const {
    return FindIn<TMethodInfo>(this, name, &TClassInfo::Methods);
}

void TClassRegistry::Add(const TClassInfo& info) {
    if (std::find(FClasses.begin(), FClasses.end(), &info) == FClasses.end())
        FClasses.push_back(&info);
}

// If two classes share a name but for ASCII case, the one added first is found.
const TClassInfo* TClassRegistry::Find(std::string_view name) const {
    for (const TClassInfo* info : FClasses)
        if (SameIdentifier(info->Name, name)) return info;
    return nullptr;
}
