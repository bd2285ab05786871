#pragma once
// TImage: shows its picture in its rectangle; stretched, the picture fills it exactly.

#include "toolkit/controls/Control.h"
#include "toolkit/graphics/Picture.h"

class TImage : public TControl {
    FB_CLASS()
public:
    // The picture classes are those of the application that owns `owner`.
    explicit TImage(TComponent* owner);

    TPicture* GetPicture() { return &FPicture; }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool stretch);
    void SetCenter(bool center);
    void SetTransparent(bool transparent);

    void Paint(Graphics::Canvas& canvas) override;
    bool IsOpaque() override;

private:
    TPicture FPicture;
    bool FStretch = false;
    bool FCenter = false;
    bool FTransparent = false;
};
