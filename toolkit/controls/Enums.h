#pragma once
// The enumerations that the controls' published properties take, with their stored names.

#include "toolkit/objects/Published.h"

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TTextLayout { tlTop, tlCenter, tlBottom };
enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum class TWindowState { wsNormal, wsMinimized, wsMaximized, wsFullScreen };
enum class TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter,
    poWorkAreaCenter
};

template <>
struct TIdentTable<TAlign> {
    static constexpr TPropertyKind Kind = TPropertyKind::Enumeration;
    static constexpr TIdentEntry Entries[] = {{0, "alNone"},  {1, "alTop"},   {2, "alBottom"},
                                              {3, "alLeft"},  {4, "alRight"}, {5, "alClient"},
                                              {6, "alCustom"}};
};
template <>
struct TIdentTable<TAlignment> {
    static constexpr TPropertyKind Kind = TPropertyKind::Enumeration;
    static constexpr TIdentEntry Entries[] = {
        {0, "taLeftJustify"}, {1, "taRightJustify"}, {2, "taCenter"}};
};
template <>
struct TIdentTable<TTextLayout> {
    static constexpr TPropertyKind Kind = TPropertyKind::Enumeration;
    static constexpr TIdentEntry Entries[] = {{0, "tlTop"}, {1, "tlCenter"}, {2, "tlBottom"}};
};
template <>
struct TIdentTable<TFormBorderStyle> {
    static constexpr TPropertyKind Kind = TPropertyKind::Enumeration;
    static constexpr TIdentEntry Entries[] = {{0, "bsNone"},       {1, "bsSingle"},
                                              {2, "bsSizeable"},   {3, "bsDialog"},
                                              {4, "bsToolWindow"}, {5, "bsSizeToolWin"}};
};
template <>
struct TIdentTable<TBorderIcon> {
    static constexpr TPropertyKind Kind = TPropertyKind::Enumeration;
    static constexpr TIdentEntry Entries[] = {
        {0, "biSystemMenu"}, {1, "biMinimize"}, {2, "biMaximize"}, {3, "biHelp"}};
};
template <>
struct TIdentTable<TWindowState> {
    static constexpr TPropertyKind Kind = TPropertyKind::Enumeration;
    static constexpr TIdentEntry Entries[] = {
        {0, "wsNormal"}, {1, "wsMinimized"}, {2, "wsMaximized"}, {3, "wsFullScreen"}};
};
template <>
struct TIdentTable<TPosition> {
    static constexpr TPropertyKind Kind = TPropertyKind::Enumeration;
    static constexpr TIdentEntry Entries[] = {
        {0, "poDesigned"},        {1, "poDefault"},         {2, "poDefaultPosOnly"},
        {3, "poDefaultSizeOnly"}, {4, "poScreenCenter"},    {5, "poDesktopCenter"},
        {6, "poMainFormCenter"},  {7, "poOwnerFormCenter"}, {8, "poWorkAreaCenter"}};
};
