#include "toolkit/graphics/Picture.h"

#include <vector>

namespace {

constexpr TPropertyInfo PictureProperties[] = {Property<&TPicture::SetData>("Data")};

std::vector<const TGraphicClass*>& GraphicClasses() {
    static std::vector<const TGraphicClass*> classes;
    return classes;
}

} // namespace

FB_CLASS_INFO(TGraphic, TPersistent)
FB_CLASS_INFO(TPicture, TPersistent, .Properties = PictureProperties)

void TPicture::RegisterFileFormat(const TGraphicClass& graphicClass) {
    if (!FindGraphicClass(graphicClass.ClassName)) GraphicClasses().push_back(&graphicClass);
}

const TGraphicClass* TPicture::FindGraphicClass(std::string_view className) {
    // Exact: each library finds only its own spelling of a class name.
    for (const TGraphicClass* graphicClass : GraphicClasses())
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
    const TGraphicClass* graphicClass = FindGraphicClass(className);
    if (!graphicClass) return true;
    std::unique_ptr<TGraphic> graphic = graphicClass->Create();
    if (!graphic->ReadData(classData)) return false;
    FGraphic = std::move(graphic);
    return true;
}
