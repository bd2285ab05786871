#pragma once
// Why a form could not be made from its description, with its kind kept for the caller: the
// class has no description, the stream's own error (kind, offset, component, property), or a
// form the description asks for that cannot be had (a window too large, no memory for it).

#include "toolkit/streaming/StreamError.h"

#include <string>
#include <utility>

enum class TFormErrorKind { MissingDescription, BadDescription, Unusable };

struct TFormError {
    TFormErrorKind Kind = TFormErrorKind::BadDescription;
    // The library's own words for a missing description, naming the class.
    std::string Missing;
    // What is wrong with a description that was found.
    Streaming::StreamError Stream;
    // Why a form that was read cannot be made, in one line.
    std::string Unusable;

    static TFormError UnusableBecause(std::string reason) {
        TFormError error;
        error.Kind = TFormErrorKind::Unusable;
        error.Unusable = std::move(reason);
        return error;
    }

    std::string Message() const {
        switch (Kind) {
        case TFormErrorKind::MissingDescription:
            return Missing;
        case TFormErrorKind::Unusable:
            return Unusable;
        default:
            return Stream.Message();
        }
    }
};
