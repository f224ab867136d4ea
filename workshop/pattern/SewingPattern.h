#pragma once
// The toy as a real sewing pattern: a PDF with every fabric piece of the cutting screen at true size
// (cutting line, 1 cm seam allowance, stitching line with the dots, notches, grain, how many to cut),
// a 5 cm test square, the face marked on the head, pieces larger than a page tiled with overlap
// marks, and a last page with the finished toy.
#include <string>
#include <vector>

#include "workshop/pattern/PatternToy.h"

namespace pattern {

enum class Paper { A4, Letter };

// What the child chose. Face numbers count from 1; colour, fabric pattern, clothes and decoration
// are recorded on the finished toy's page.
struct ToyChoices {
    int animal = 1;
    int colour = 1, fabricPattern = 1, clothes = 0, decoration = 0;
    int eyes = 1, nose = 1, mouth = 1;
};

constexpr double kSeamAllowance = 10;  // millimetres
constexpr double kTestSquare = 50;     // millimetres

// Where one piece (or one tile of a piece larger than a page) lies, in millimetres from the page's
// top left; `from` is the part of the piece's cut box (its own millimetres) that this tile shows.
struct PlacedPiece {
    int tag = 0;
    int page = 0;  // from 1
    Rect onPage, from;
    int row = 0, column = 0, rows = 1, columns = 1;
};

struct PatternLayout {
    double pageWidth = 0, pageHeight = 0;  // millimetres
    int pages = 0;                         // every page, the cover and the finished toy included
    Rect testSquare;                       // on page 1
    std::vector<PlacedPiece> pieces;
};

PatternLayout layOut(const PatternToy& toy, Paper paper);

// Writes the PDF to `file`; "" or what went wrong.
std::string writeSewingPattern(const std::string& assets, const ToyChoices& choices, Paper paper,
                               int language, const std::string& file);

// US Letter for the language tags of countries that print on it ("en-US", "es-MX" …), else A4.
Paper paperFor(const std::string& country);

}  // namespace pattern
