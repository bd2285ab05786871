#pragma once
// TPicture holds one graphic, made from stored picture data through a registry of graphic
// classes by exact class name. The stored data is a short class name and then whatever that
// class writes; a class nobody registered leaves the picture empty, which is not an error.

#include "toolkit/graphics/Canvas.h"
#include "toolkit/objects/Published.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

class TGraphic : public TPersistent {
    FB_CLASS()
public:
    // Reads the class's own data, the bytes after the class name; false when they are malformed.
    virtual bool ReadData(std::span<const std::uint8_t> data) = 0;
    // Draws the graphic stretched into `rect`.
    virtual void Draw(Graphics::Canvas& canvas, const TRect& rect) = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Whether drawing covers every pixel of the rectangle.
    virtual bool IsOpaque() = 0;
};

struct TGraphicClass {
    std::string_view ClassName;
    std::string_view Extensions; // "jpeg;jpg"
    std::string_view Description;
    std::unique_ptr<TGraphic> (*Create)();
};

class TPicture : public TPersistent {
    FB_CLASS()
public:
    // The class must outlive every picture: classes are static.
    static void RegisterFileFormat(const TGraphicClass& graphicClass);
    static const TGraphicClass* FindGraphicClass(std::string_view className);

    TGraphic* Graphic() const { return FGraphic.get(); }
    bool SetData(std::span<const std::uint8_t> data);

private:
    std::unique_ptr<TGraphic> FGraphic;
};
