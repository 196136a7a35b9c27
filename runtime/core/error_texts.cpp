// error_texts: the fixed German texts of the numbered run-time errors, as bytes of the ANSI
// code page 1252 (0xFC is u-umlaut), trailing blanks included.
#include <cstddef>

#include "core/errors.h"

namespace {

// One numbered error text; the numbers need not be contiguous.
struct error_text {
  int number;
  const char* text;
};

// Lookup is a linear scan by number, so the order here does not affect the result. raise appends
// any detail directly after the text, so texts ending in a colon and blank read on into it, for
// example the DLL name after 247 or the function name after 248. A hex escape takes every hex
// digit that follows it, so where the next letter is a hex digit the literal is split into
// adjacent pieces, which the compiler joins.
const error_text kTexts[] = {
    {101, "Funktion unbekannt: "},
    {124, "STARTPAINT fehlt!"},
    {155, "DOWNLOADFILE bereits/noch aktiv!"},
    {200, "Ung\xFCltiger Funktionswert!"},
    {202, "Falscher Typ f\xFCr @DTOC$ !"},
    {203, "Falscher Typ f\xFCr @CTOD$ !"},
    {204, "String-Index ist < 1 !"},
    {205, "Substring-Nr ist < 1 !"},
    {206, "So viele Elemente sind nicht da!"},
    {207, "Bereichsgrenze \xFC" "berschritten: "},
    {208, "Kommandozeilenparameter fehlt!"},
    {209, "Datei nicht gefunden: "},
    {210, "Dateinummer nicht im erlaubten Bereich!"},
    {212, "Zu wenig Parameter!"},
    {216, "Falscher Parametertyp: "},
    {221, "W\xE4hrend der Druckausgabe verboten: "},
    {222, "Box nicht innerhalb des Fensters!"},
    {223, "Negative Fenstergr\xF6\xDF" "e!"},
    {224, "ICON nicht vorhanden: "},
    {225, "ICON nicht vorhanden! (Nur 0..4)"},
    {228, "Bitmap nicht ladbar: "},
    {229, "Bitmap konnte nicht gespeichert werden: "},
    {230, "Cursor nicht vorhanden! (Nur 0..11)"},
    {233, "Das Element gibt es nicht!"},
    {235, "Drucken ist nicht m\xF6glich!"},
    {237, "Der Befehl setzt ein Fenster vorraus!"},
    {240, "Zu wenig Speicher f\xFCr Bereichs-Variable!"},
    {244, "Der Text pa\xDFt nicht komplett in die Bereichsvariable!"},
    {247, "Fehler beim Laden der DLL: "},
    {248, "Funktion in DLL nicht vohanden: "},
    {250, "SETTIMER fehlt!"},
    {252, "Men\xFC ist nicht ladbar: "},
    {261, "Unbekanntes Create-Objekt: "},
    {262, "Unbekannter Schalter: "},
    {263, "Unbekannte Subfunktion: "},
    {269, "Kein freier CALLBACK mit der gew\xFCnschten Parameterzahl!"},
    {272, "Operation nicht auf Objekte anwendbar: "},
    {275, "Zuweisung auf dieses Objekt nicht m\xF6glich: "},
    {276, "Struktur bzw. Bereich zu klein: "},
    {280, "Funktion nicht auf dieses Fensterobjekt anwendbar!"},
    {282, "Das Array pa\xDFt nicht komplett in die Liste!"},
    {284, "Fehler im Regul\xE4ren Ausdruck: "},
    {287, "Matrix-Zuweisung hier nicht m\xF6glich."},
    {290, "Das Quell-Array pa\xDFt nicht komplett in das Ziel-Array!"},
    {292, "Dynamische Arrays bei MAT nicht erlaubt: "},
    {293, "Unbekannter INTERSECT-Typ: "},
    {294, "Array f\xFCr Zuweisung mu\xDF vom gleichen Typ sein: "},
    {298, "Metafile nicht ladbar: "},
    {300, "Datei kann nicht gelesen werden: "},
    {301, "Datei kann nicht erzeugt werden: "},
    {303, "Fehler beim Schreiben: "},
    {305, "REGISTRY: "},
    {350, "Internetverbindung nicht m\xF6glich: "},
    {351, "URL k\xF6nnte nicht ge\xF6" "ffnet werden: "},
    {400, "OpenGL ist nicht initialisiert!"},
    {401, "Devicekontext f\xFCr OpenGL konnte nicht erstellt werden!"},
    {402, "Kein passendes Pixelformat f\xFCr OpenGL gefunden!"},
    {403, "OpenGL-Pixelformat kann nicht gesetzt werden!"},
    {404, "OpenGL-Renderkontext kann nicht erzeugt werden!"},
    {405, "OpenGL-Renderkontext kann nicht aktiviert werden!"},
    {406, "Ung\xFCltige Textur-Datei: "},
    {407, "Fehler in VTGL-Datei:"},
    {408, "VTGL-Daten nicht gefunden."},
    {409, "Zu viele VTGL-Dateien geladen!"},
    {410, "Ung\xFCltiger VTGL-Typ: "},
    {411, "Ung\xFCltger Objekttyp: "},
    {412, "Ung\xFCltige VTGL-Nummer!"},
    {500, "ODBC ist nicht initialisiert!"},
    {503, "ODBC-Fehler"},
    {504, " S\xE4tze bearbeitet!"},
    {505, "Operation erfolgreich!"},
    {506, "Ergebnisdatei kann nicht ge\xF6" "ffnet werden!"},
    {600, "dB-Fehler: "},
    {601, "Datei nicht gefunden: "},
    {602, "Doppelter Feldname: "},
    {603, "Ung\xFCltige Feldl\xE4nge: "},
    {604, "Ung\xFCltige Dezimalstellen: "},
    {608, "Schl\xFCsselfeld nicht in Ordnung: "},
    {609, "Tabellennummer nicht im erlaubten Bereich!"},
    {611, "Formel nicht in Ordnung: "},
    {612, "Feld beim Lesen nicht gefunden: "},
    {613, "Feldnummer beim Lesen nicht gefunden: "},
    {614, "Feld zum Schreiben nicht gefunden: "},
    {615, "Feldnummer zum Schreiben nicht gefunden: "},
    {616, "Index-Dateiname fehlerhaft: "},
    {617, "Ung\xFCltige Eingabe: "},
};

}  // namespace

// An unknown number gives the empty text rather than null. raise can then use the result without a
// check, and its message becomes only the detail.
const char* p_error_text(int number) {
  for (const error_text& entry : kTexts)
    if (entry.number == number) return entry.text;
  return "";
}

// This is the body of every box shown by raise, while the numbered message goes into the caption.
const char* const P_ERROR_BOX_TEXT = "Zeilennummer nicht verf\xFC" "gbar.";
// Caption of the last box, shown after a warning box is cancelled and just before the program
// ends.
const char* const P_ERROR_CANCEL_CAPTION = "Programm abgebrochen!";
