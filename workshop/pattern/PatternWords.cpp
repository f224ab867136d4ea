/*
 * Fills a PatternWords for one language id, Chinese for LANGUAGE_ZHONGWEN and English for every
 * other id, and translates the names of piece kinds. A text added to one language needs its twin
 * in the other branch.
 */
#include "workshop/pattern/PatternWords.h"

#include <map>

#include "services/language/LanguageManager.h"

namespace pattern {

PatternWords patternWords(int language) {
    PatternWords w;
    w.language = language;
    if (language == LANGUAGE_ZHONGWEN) {
        w.title = "布偶纸样";
        // The 5 cm here and the 1 cm below are plain text, while the drawing uses kTestSquare and
        // kSeamAllowance; a change to either constant must be made in both languages too.
        w.testSquare = "打印后量一量：这个方块应是 5 厘米";
        w.cutLine = "沿实线剪";
        w.stitchLine = "沿虚线缝（留 1 厘米缝份）";
        w.grain = "布纹方向";
        w.notch = "对位记号：与相邻部件对齐";
        w.cutTwo = "剪 2 片（正反各一，第二片翻面）";
        w.face = "脸部位置";
        w.finished = "做好的布偶";
        w.overlap = "与下一页重叠处对齐粘贴";
        w.page = "页";
        w.colour = "颜色";
        w.fabricPattern = "花纹";
        return w;
    }
    w.title = "Sewing pattern";
    w.testSquare = "Check the print: this square is 5 cm";
    w.cutLine = "Cut on the solid line";
    w.stitchLine = "Sew on the dashed line (1 cm seam allowance)";
    w.grain = "grain";
    w.notch = "Notches: match them with the next piece";
    w.cutTwo = "Cut 2 (front and back; turn the pattern over for the second)";
    w.face = "face";
    w.finished = "The finished toy";
    w.overlap = "Overlap with the next page here and tape";
    w.page = "page";
    w.colour = "colour";
    w.fabricPattern = "pattern";
    return w;
}

// The kinds are English words already, so only Chinese needs the table.
std::string PatternWords::kind(const std::string& kind) const {
    static const std::map<std::string, std::string> chinese = {{"head", "头"},   {"ear", "耳朵"},
                                                               {"body", "身体"}, {"tail", "尾巴"},
                                                               {"paw", "爪子"},  {"arm", "手臂"}};
    if (language == LANGUAGE_ZHONGWEN)
        if (auto it = chinese.find(kind); it != chinese.end()) return it->second;
    return kind;
}

}  // namespace pattern
