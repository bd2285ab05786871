#pragma once
// Why a form could not be made from its description, with its kind kept for the caller: the
// class has no description, or the stream's own error (kind, offset, component, property).

#include "toolkit/streaming/StreamError.h"

#include <string>

enum class TFormErrorKind { MissingDescription, BadDescription };

struct TFormError {
    TFormErrorKind Kind = TFormErrorKind::BadDescription;
    // The library's own words for a missing description, naming the class.
    std::string Missing;
    // What is wrong with a description that was found.
    Streaming::StreamError Stream;

    std::string Message() const {
        return Kind == TFormErrorKind::MissingDescription ? Missing : Stream.Message();
    }
};
