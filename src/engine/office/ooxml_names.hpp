/*
 * Holds fixed strings as compile-time views of literals, so every file that includes them shares
 * one definition and nothing is allocated or freed. Besides the XML declaration there are
 * namespace names and, under kType, relationship types. Readers match both kinds character by
 * character, so one changed letter leaves a part unrecognised.
 */
#pragma once

#include <string_view>

// The identifiers of the Open Packaging Conventions and Office Open XML that the DOCX and
// PPTX packages name.
namespace folionix::engine::office::ooxml {

// XML allows this declaration only at the very start of a part, so it goes first, with not even a
// space before it; the line break is included.
inline constexpr std::string_view kDecl =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
inline constexpr std::string_view kContentTypes =
    "http://schemas.openxmlformats.org/package/2006/content-types";
// The namespace of the .rels parts themselves, while kOfficeRelationships is for the attributes,
// such as r:id, by which other parts refer to a relationship.
inline constexpr std::string_view kRelationships =
    "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr std::string_view kCoreProperties =
    "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
// The closing slash belongs to the name.
inline constexpr std::string_view kDublinCore = "http://purl.org/dc/elements/1.1/";
inline constexpr std::string_view kWordMain =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr std::string_view kOfficeRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr std::string_view kWordDrawing =
    "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
inline constexpr std::string_view kDrawingMain =
    "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr std::string_view kPicture =
    "http://schemas.openxmlformats.org/drawingml/2006/picture";
inline constexpr std::string_view kVml = "urn:schemas-microsoft-com:vml";
inline constexpr std::string_view kVmlWord = "urn:schemas-microsoft-com:office:word";
inline constexpr std::string_view kPresentation =
    "http://schemas.openxmlformats.org/presentationml/2006/main";

// From here on the strings are values of a Relationship's Type attribute, not namespaces to
// declare with xmlns.
inline constexpr std::string_view kTypeOffice =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
// Sits under package/2006, not officeDocument/2006 like the other types.
inline constexpr std::string_view kTypeCore =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
inline constexpr std::string_view kTypeStyles =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
inline constexpr std::string_view kTypeImage =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
inline constexpr std::string_view kTypeSlide =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide";
inline constexpr std::string_view kTypeMaster =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideMaster";
inline constexpr std::string_view kTypeLayout =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideLayout";
inline constexpr std::string_view kTypeTheme =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme";

}  // namespace folionix::engine::office::ooxml
