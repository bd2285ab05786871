#pragma once
// TPicture holds one graphic, made from stored picture data through a registry of graphic
// classes by exact class name. The stored data is a short class name and then whatever that
// class writes; a class nobody registered leaves the picture empty, which is not an error.

#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Jobs.h"
#include "toolkit/objects/Published.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
    // Why the graphic draws nothing although it was given data (damaged data, found as it was
    // read or drawn), once: empty when it draws, or when it has told already.
    virtual std::string TakeFailure() = 0;
};

struct TGraphicClass {
    std::string_view ClassName;
    std::string_view Extensions; // "jpeg;jpg"
    std::string_view Description;
    // The graphic does its slow work (a decode) as jobs on `jobs`.
    std::unique_ptr<TGraphic> (*Create)(Graphics::JobPool& jobs);
};

// The picture classes one application's library has, by exact class name: each library
// finds only its own spelling of a class name.
class TGraphicClasses {
public:
    // The class must outlive the list: classes are static. Adding one again changes nothing.
    void Add(const TGraphicClass& graphicClass);
    const TGraphicClass* Find(std::string_view className) const;

private:
    std::vector<const TGraphicClass*> FClasses;
};

class TPicture : public TPersistent {
    FB_CLASS()
public:
    // Both must outlive the picture, or `jobs` end first; without them every stored picture
    // stays empty.
    TPicture(const TGraphicClasses* classes, Graphics::JobPool* jobs)
        : FClasses(classes), FJobs(jobs) {}

    TGraphic* Graphic() const { return FGraphic.get(); }
    bool SetData(std::span<const std::uint8_t> data);

private:
    const TGraphicClasses* FClasses;
    Graphics::JobPool* FJobs;
    std::unique_ptr<TGraphic> FGraphic;
};
