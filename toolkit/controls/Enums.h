/*
 * Declares the value types for control alignment, text placement and window appearance through one
 * macro that takes a type name and its constants. A set type built on the border icons lets one
 * property hold several at once.
 */
#pragma once
// The enumerations that the controls' published properties take, each with its stored names.

#include "toolkit/objects/Published.h"

FB_PUBLISHED_ENUM(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom);
FB_PUBLISHED_ENUM(TAlignment, taLeftJustify, taRightJustify, taCenter);
FB_PUBLISHED_ENUM(TTextLayout, tlTop, tlCenter, tlBottom);
FB_PUBLISHED_ENUM(TFormBorderStyle, bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow,
                  bsSizeToolWin);
FB_PUBLISHED_ENUM(TBorderIcon, biSystemMenu, biMinimize, biMaximize, biHelp);
using TBorderIcons = TSet<TBorderIcon>;
FB_PUBLISHED_ENUM(TWindowState, wsNormal, wsMinimized, wsMaximized, wsFullScreen);
// Of these, only poDesigned makes a form's Show pass its own Left and Top to the window.
FB_PUBLISHED_ENUM(TPosition, poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly,
                  poScreenCenter, poDesktopCenter, poMainFormCenter, poOwnerFormCenter,
                  poWorkAreaCenter);
