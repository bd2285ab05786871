#include "toolkit/objects/Component.h"

#include "toolkit/objects/Published.h"

#include <algorithm>

const TClassInfo& TObject::ClassType() const {
    return ClassInfo();
}
const TClassInfo& TObject::ClassInfo() {
    static const TClassInfo info{.Name = "TObject"};
    return info;
}
FB_CLASS_INFO(TPersistent, TObject)
FB_CLASS_INFO(TComponent, TPersistent)

TComponent::TComponent(TComponent* owner) : FOwner(owner) {
    if (FOwner) FOwner->FComponents.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (FOwner) std::erase(FOwner->FComponents, this);
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty())
        delete FComponents.back();
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    for (TComponent* component : FComponents)
        if (SameIdentifier(component->Name(), name)) return component;
    return nullptr;
}
