#pragma once

// The one place the engine's headers are included. DEBUG changes the layout of the engine's
// public structures, and the library is built without it.
#ifdef DEBUG
#error "DEBUG must not be defined where the JavaScript engine's headers are included"
#endif

#include <js/Array.h>
#include <js/BigInt.h>
#include <js/CharacterEncoding.h>
#include <js/CompilationAndEvaluation.h>
#include <js/Conversions.h>
#include <js/Date.h>
#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/Initialization.h>
#include <js/Interrupt.h>
#include <js/MemoryMetrics.h>
#include <js/PropertyAndElement.h>
#include <js/RegExp.h>
#include <js/SavedFrameAPI.h>
#include <js/SourceText.h>
#include <js/Stack.h>
#include <js/Symbol.h>
#include <jsapi.h>
#include <jsfriendapi.h>
