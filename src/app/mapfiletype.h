#pragma once

#include <QString>
#include <optional>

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

// Why a file name cannot be written, naming the types that can; empty when it can.
QString MapFileTypeProblem(const QString& file);
