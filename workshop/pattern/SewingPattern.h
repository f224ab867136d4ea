#pragma once
// The toy as a real sewing pattern: a PDF with every fabric piece of the cutting screen at true size
// (cutting line, 1 cm seam allowance, stitching line with the dots, notches, grain, how many to cut)
// in the chosen fur colour, a 5 cm test square, the chosen face drawn where it goes on the head,
// pieces larger than a page tiled with overlap marks, and a last page with the toy as it was dressed.
#include <string>
#include <vector>

#include "workshop/pattern/PatternToy.h"

namespace pattern {

enum class Paper { A4, Letter };

// What the child chose, numbered as the play state numbers them: colour 1 to 8 (8 the toy's own
// fur), fabric pattern, clothes and decoration 1 to 8 or 0 for none, face parts 1 to 8 (0: none).
struct ToyChoices {
    int animal = 1;
    int colour = 8, fabricPattern = 0, clothes = 0, decoration = 0;
    int eyes = 1, nose = 1, mouth = 1;
};

constexpr double kSeamAllowance = 10;  // millimetres
constexpr double kTestSquare = 50;     // millimetres
constexpr double kOverlap = 15;        // millimetres two tiles of a piece share

// Where one piece (or one tile of a piece larger than a page) lies, in millimetres from the page's
// top left; `from` is the part of the piece's cut box (its top left at 0, 0) that this tile shows.
struct PlacedPiece {
    int tag = 0;
    int page = 0;  // from 1
    Rect onPage, from;
    int row = 0, column = 0, rows = 1, columns = 1;
    double stepX = 0, stepY = 0;  // how far apart the tiles' `from` boxes start
};

struct PatternLayout {
    double pageWidth = 0, pageHeight = 0;  // millimetres
    int pages = 0;                         // every page, the cover and the finished toy included
    Rect testSquare;                       // on page 1
    std::vector<PlacedPiece> pieces;
};

PatternLayout layOut(const PatternToy& toy, Paper paper);

// The box a piece is cut from: its cutting line and a little room, in the toy's millimetres.
Rect cutBox(const PatternPiece& piece);
// A point of the piece (the toy's millimetres) on the page of `at`.
Point onPage(const PlacedPiece& at, const PatternPiece& piece, Point p);

// The worn face part's number among the choices: "yanjing" the eyes, "bizi" the nose, "zuiba" the mouth.
int faceChoice(const ToyChoices& choices, const std::string& part);

// Writes the PDF to `file`; "" or what went wrong.
std::string writeSewingPattern(const std::string& assets, const ToyChoices& choices, Paper paper,
                               int language, const std::string& file);

// US Letter for the countries that print on it ("US", "CA", "MX" …), else A4.
Paper paperFor(const std::string& country);

}  // namespace pattern
