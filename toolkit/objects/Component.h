#pragma once
// TObject, TPersistent and TComponent: ownership and names. An owner frees what it owns when it
// is freed, the last created first; a component freed on its own leaves its owner's list.

#include "toolkit/objects/ClassInfo.h"

#include <string>
#include <string_view>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
    virtual const TClassInfo& ClassType() const;
    static const TClassInfo& ClassInfo();
};

class TPersistent : public TObject {
public:
    const TClassInfo& ClassType() const override;
    static const TClassInfo& ClassInfo();
};

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const TClassInfo& ClassType() const override;
    static const TClassInfo& ClassInfo();

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    void SetName(std::string_view name) { FName = name; }
    const std::vector<TComponent*>& Components() const { return FComponents; }
    TComponent* FindComponent(std::string_view name) const;
    // Frees what it owns, the last created first. A destructor that needs its owned components
    // gone while its own members still exist calls it first.
    void DestroyComponents();

    // Called while a description is read, before the component's own values are set: the
    // component it stands inside in the description. Controls take it as their parent.
    virtual void SetParentComponent(TComponent* /*parent*/) {}
    // Called once on every component a description built, after all values are set.
    virtual void Loaded() {}
    // While a description is read into it: work that depends on several values (a label's
    // size) waits for Loaded.
    bool Loading() const { return FLoading; }
    void SetLoading(bool loading) { FLoading = loading; }

private:
    TComponent* FOwner;
    std::string FName;
    std::vector<TComponent*> FComponents;
    bool FLoading = false;
};

// The class a component is, by its registered information.
template <typename T>
T* DynamicCast(TObject* object) {
    return object && object->ClassType().InheritsFrom(T::ClassInfo()) ? static_cast<T*>(object)
                                                                      : nullptr;
}
