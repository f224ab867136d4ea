#pragma once
// The interface language: chosen from the device at start-up, changed by the player in the picker.
// The choice is not stored; every start chooses again.
enum LANGUAGE_TYPE : int {
    LANGUAGE_FROM_DEVICE = 0,  // not a language: choose from the device
    LANGUAGE_ZHONGWEN = 1,     // Chinese
    LANGUAGE_YINGYU = 2,       // English
    LANGUAGE_ALABOYU = 3,      // Arabic
    LANGUAGE_PUTAOYAYU = 4,    // Portuguese
    LANGUAGE_XIBANYAYU = 5,    // Spanish
    LANGUAGE_YUENANYU = 6,     // Vietnamese
    LANGUAGE_YINNIYU = 7,      // Indonesian
    LANGUAGE_EYU = 8,          // Russian
    LANGUAGE_FAYU = 9,         // French
    LANGUAGE_HANYU = 10,       // Korean
    LANGUAGE_RIYU = 11,        // Japanese
    LANGUAGE_TAIYU = 12,       // Thai
    LANGUAGE_DEYU = 13,        // German
};

// The word by which the game names a language in the files of its pictures ("zhongwen", "yingyu"…);
// English's for an id that is not a language.
const char* getLanguageWord(int id);

class LanguageManager {
public:
    static LanguageManager* getInstance();

    // A language id, or LANGUAGE_FROM_DEVICE: Chinese for a device language starting "zh", else English.
    void setCurrentLanguage(int id);
    int getCurrentLanguage() const { return currentLanguage; }
    // The current language's word: pictures with words are named "…_WORD.png".
    const char* getCurrentWord() const { return getLanguageWord(currentLanguage); }
    // The player changed the language since the last screen change under the curtain.
    virtual bool getIsXiuGai() const { return languageChanged; }
    virtual void setIsXiuGai(bool changed) { languageChanged = changed; }

private:
    LanguageManager();
    virtual ~LanguageManager() = default;
    int currentLanguage = LANGUAGE_ZHONGWEN;
    bool languageChanged = false;
};
