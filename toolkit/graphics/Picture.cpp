#include "toolkit/graphics/Picture.h"

namespace {

constexpr TPropertyInfo PictureProperties[] = {Property<&TPicture::SetData>("Data")};

} // namespace

FB_CLASS_INFO(TGraphic, TPersistent)
FB_CLASS_INFO(TPicture, TPersistent, .Properties = PictureProperties)

void TGraphicClasses::Add(const TGraphicClass& graphicClass) {
    if (!Find(graphicClass.ClassName)) FClasses.push_back(&graphicClass);
}

const TGraphicClass* TGraphicClasses::Find(std::string_view className) const {
    for (const TGraphicClass* graphicClass : FClasses)
        if (graphicClass->ClassName == className) return graphicClass;
    return nullptr;
}

bool TPicture::SetData(std::span<const std::uint8_t> data) {
    if (data.empty()) return false;
    const std::size_t nameLength = data[0];
    if (1 + nameLength > data.size()) return false;
    const std::string_view className(reinterpret_cast<const char*>(data.data() + 1), nameLength);
    const std::span<const std::uint8_t> classData = data.subspan(1 + nameLength);
    FGraphic.reset();
    const TGraphicClass* graphicClass = FClasses && FJobs ? FClasses->Find(className) : nullptr;
    if (!graphicClass) return true;
    std::unique_ptr<TGraphic> graphic = graphicClass->Create(*FJobs);
    if (!graphic->ReadData(classData)) return false;
    FGraphic = std::move(graphic);
    return true;
}
