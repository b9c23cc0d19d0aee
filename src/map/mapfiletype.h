#pragma once

#include <QString>
#include <optional>

// The range of the poster scale of a map output: how many times wider its lines and larger its
// dots and texts are than in the map window.
inline constexpr double kMinOutputScale = 0.25;
inline constexpr double kMaxOutputScale = 16;

// The kinds of file the map is written to, told by the file name's extension.
enum class MapFileType { Png, Jpeg, Pdf, Svg };

// By the extension in any letter case: .png, .jpg or .jpeg, .pdf, .svg. nullopt for any other
// name, which the export refuses rather than write bytes the name does not promise.
std::optional<MapFileType> MapFileTypeOf(const QString& file);

bool IsVectorType(MapFileType type);

// The extension a new name of the type gets, with its dot: ".png", ".jpg", ".pdf", ".svg".
QString MapFileExtension(MapFileType type);

// The name with the type's extension: unchanged when it already has one of the type's,
// else the type's appended; surrounding blanks removed. "" stays "".
QString MapFileNameOfType(const QString& typed, MapFileType type);

// The name with its extension of any map type replaced by the type's, or the type's
// appended when it has none; surrounding blanks removed. "" stays "".
QString RetypeMapFileName(const QString& typed, MapFileType type);

// Why a file name cannot be written, naming the types that can; empty when it can.
QString MapFileTypeProblem(const QString& file);
