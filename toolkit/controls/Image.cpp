#include "toolkit/controls/Image.h"

#include "toolkit/controls/CustomApplication.h"

namespace {

constexpr TPropertyInfo ImageProperties[] = {
    Property<&TImage::SetCenter>("Center"),
    Property<&TImage::SetOnClick>("OnClick"),
    Property<&TImage::GetPicture>("Picture"),
    // A stretched picture fills its rectangle exactly; keeping its proportions is not done here.
    IgnoredProperty<bool>("Proportional"),
    Property<&TImage::SetStretch>("Stretch"),
    Property<&TImage::SetTransparent>("Transparent"),
};

} // namespace

FB_CLASS_INFO(TImage, TControl, .Create = CreateInstance<TImage>, .Properties = ImageProperties)

namespace {

TPicture PictureOf(TComponent* owner) {
    TCustomApplication* application = ApplicationOf(owner);
    return application ? TPicture(&application->PictureClasses(), &application->Jobs())
                       : TPicture(nullptr, nullptr);
}

} // namespace

TImage::TImage(TComponent* owner) : TControl(owner), FPicture(PictureOf(owner)) {}

void TImage::SetStretch(bool stretch) {
    if (stretch == FStretch) return;
    FStretch = stretch;
    Invalidate();
}

void TImage::SetCenter(bool center) {
    if (center == FCenter) return;
    FCenter = center;
    Invalidate();
}

void TImage::SetTransparent(bool transparent) {
    if (transparent == FTransparent) return;
    FTransparent = transparent;
    Invalidate();
}

void TImage::Paint(Graphics::Canvas& canvas) {
    TGraphic* graphic = FPicture.Graphic();
    if (!graphic) return;
    const TRect& bounds = BoundsRect();
    if (FStretch) {
        graphic->Draw(canvas, bounds);
    } else {
        // Unstretched pictures keep their own size, from the top-left corner or centred; the
        // form clips each control's drawing to its rectangle.
        const int w = graphic->Width(), h = graphic->Height();
        const int left = FCenter ? bounds.Left + (bounds.Width() - w) / 2 : bounds.Left;
        const int top = FCenter ? bounds.Top + (bounds.Height() - h) / 2 : bounds.Top;
        graphic->Draw(canvas, TRect::FromBounds(left, top, w, h));
    }
    // Damaged data, in its header or found as it was drawn, is this control's error: the event
    // loop reports it once, and the board goes on without the picture.
    if (const std::string failure = graphic->TakeFailure(); !failure.empty()) HandleError(failure);
}

bool TImage::IsOpaque() {
    TGraphic* graphic = FPicture.Graphic();
    // Without stretching, the picture may leave part of the rectangle bare, so only a stretched
    // one can count as opaque.
    return FStretch && !FTransparent && graphic && graphic->IsOpaque();
}
