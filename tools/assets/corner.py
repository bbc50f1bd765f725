# SPDX-License-Identifier: Apache-2.0
"""The pictures of the parental gate and the grown-ups' corner, and their captions.

Pictures: the lock button of the title screen's settings panel, the gate's panel, keys and
answer marks, the corner's board, the five column icons and the reset and confirm buttons. They
use the palette, outlines and round buttons of the other menu pictures.

PHRASES holds the captions in the eleven languages (order as in strings.py); strings.py writes
them into "MultiLanguage.plist" with the rest.
"""
import math

from draw import (BLUE, CREAM, GREEN, GREY, INK, ORANGE, PURPLE, SKY, VERMILION, WHITE, YELLOW,
                  Picture, darker, lighter)
from pictures import Out, round_button

# The English phrase -> the eleven translations: Chinese (Simplified), French, German, Spanish,
# Russian, Korean, Japanese, Dutch, Arabic, Hindi, English.
PHRASES = {
    "zero": ["零", "zéro", "null", "cero", "ноль", "영", "ゼロ", "nul", "صفر", "शून्य", "zero"],
    "one": ["一", "un", "eins", "uno", "один", "일", "いち", "een", "واحد", "एक", "one"],
    "two": ["二", "deux", "zwei", "dos", "два", "이", "に", "twee", "اثنان", "दो", "two"],
    "three": ["三", "trois", "drei", "tres", "три", "삼", "さん", "drie", "ثلاثة", "तीन", "three"],
    "four": ["四", "quatre", "vier", "cuatro", "четыре", "사", "よん", "vier", "أربعة", "चार", "four"],
    "five": ["五", "cinq", "fünf", "cinco", "пять", "오", "ご", "vijf", "خمسة", "पाँच", "five"],
    "six": ["六", "six", "sechs", "seis", "шесть", "육", "ろく", "zes", "ستة", "छह", "six"],
    "seven": ["七", "sept", "sieben", "siete", "семь", "칠", "なな", "zeven", "سبعة", "सात", "seven"],
    "eight": ["八", "huit", "acht", "ocho", "восемь", "팔", "はち", "acht", "ثمانية", "आठ", "eight"],
    "nine": ["九", "neuf", "neun", "nueve", "девять", "구", "きゅう", "negen", "تسعة", "नौ", "nine"],
    "For grown-ups": ["家长专区", "Pour les adultes", "Für Erwachsene", "Para adultos", "Для взрослых",
                      "어른용", "おとなのかたへ", "Voor volwassenen", "للكبار", "बड़ों के लिए",
                      "For grown-ups"],
    "Tap these numbers in order": [
        "请按顺序点击这些数字", "Touchez ces nombres dans l'ordre", "Tippe diese Zahlen der Reihe nach",
        "Toca estos números en orden", "Нажмите эти числа по порядку", "이 숫자를 순서대로 누르세요",
        "この数字を順番にタップしてください", "Tik deze getallen op volgorde",
        "اضغط على هذه الأرقام بالترتيب", "इन संख्याओं को क्रम से दबाएँ", "Tap these numbers in order"],
    "Progress": ["进度", "Progrès", "Fortschritt", "Progreso", "Прогресс", "진행", "すすみぐあい",
                 "Voortgang", "التقدم", "प्रगति", "Progress"],
    "Rounds": ["回合", "Manches", "Runden", "Rondas", "Раунды", "라운드", "ラウンド", "Rondes",
               "الجولات", "दौर", "Rounds"],
    "First try": ["一次答对", "Du premier coup", "Beim ersten Mal", "A la primera", "С первого раза",
                  "한 번에", "いっかいで", "In één keer", "من أول مرة", "पहली बार में", "First try"],
    "Largest number": ["最大的数", "Plus grand nombre", "Größte Zahl", "Número mayor",
                       "Наибольшее число", "가장 큰 수", "いちばん大きい数", "Grootste getal",
                       "أكبر عدد", "सबसे बड़ी संख्या", "Largest number"],
    "Last played": ["上次玩", "Dernière partie", "Zuletzt gespielt", "Última vez", "Последняя игра",
                    "마지막 플레이", "さいごに遊んだ日", "Laatst gespeeld", "آخر لعب", "पिछली बार खेला",
                    "Last played"],
    "Clear this phase?": ["清除这一关?", "Effacer ce jeu ?", "Dieses Spiel löschen?",
                          "¿Borrar este juego?", "Очистить эту игру?", "이 단계를 지울까요?",
                          "この記録を消しますか?", "Dit spel wissen?", "مسح هذه المرحلة؟",
                          "यह चरण मिटाएँ?", "Clear this phase?"],
    "Count with me after a mistake": [
        "答错后一起数一数", "Compter ensemble après une erreur", "Nach einem Fehler zusammen zählen",
        "Contar juntos tras un error", "Считать вместе после ошибки", "틀리면 함께 세기",
        "まちがえたらいっしょに数える", "Samen tellen na een fout", "العد معًا بعد الخطأ",
        "गलती के बाद साथ में गिनें", "Count with me after a mistake"],
    "Progress cannot be saved on this device": [
        "此设备无法保存进度", "La progression ne peut pas être enregistrée sur cet appareil",
        "Der Fortschritt kann auf diesem Gerät nicht gespeichert werden",
        "El progreso no se puede guardar en este dispositivo", "Прогресс нельзя сохранить на этом устройстве",
        "이 기기에는 진행 상황을 저장할 수 없습니다", "この端末には記録を保存できません",
        "De voortgang kan op dit apparaat niet worden opgeslagen", "لا يمكن حفظ التقدم على هذا الجهاز",
        "इस डिवाइस पर प्रगति सहेजी नहीं जा सकती", "Progress cannot be saved on this device"],
    "Easier rounds after mistakes": [
        "答错后来点简单的", "Manches plus faciles après des erreurs", "Leichtere Runden nach Fehlern",
        "Rondas más fáciles tras errores", "Раунды проще после ошибок", "틀리면 쉬운 라운드",
        "まちがえたらやさしいラウンド", "Makkelijkere rondes na fouten", "جولات أسهل بعد الأخطاء",
        "गलतियों के बाद आसान दौर", "Easier rounds after mistakes"],
    "Switch scanning": [
        "单键扫描", "Défilement à un contacteur", "Ein-Tasten-Abtastung", "Barrido con un pulsador",
        "Сканирование одной кнопкой", "스위치 스캔", "スイッチでスキャン", "Scannen met één schakelaar",
        "المسح بمفتاح واحد", "एक स्विच से स्कैन", "Switch scanning"],
    "Scan step": [
        "扫描间隔", "Pas du défilement", "Abtastschritt", "Paso del barrido", "Шаг сканирования",
        "스캔 간격", "スキャンの間隔", "Scanstap", "مدة خطوة المسح", "स्कैन का अंतराल", "Scan step"],
}


def lock_icon():
    p = Picture(88, 88)
    round_button(p, 44, 42, 39, PURPLE)
    cx, cy = 44, 46
    p.cr.arc(cx, cy - 8, 12, math.pi, 2 * math.pi)
    p.stroke(INK, 10)
    p.cr.arc(cx, cy - 8, 12, math.pi, 2 * math.pi)
    p.stroke(WHITE, 5)
    p.rrect(cx - 18, cy - 8, 36, 28, 6)
    p.fill(YELLOW, INK, 3)
    p.circle(cx, cy + 3, 4)
    p.fill(INK, None)
    p.rrect(cx - 2, cy + 4, 4, 9, 2)
    p.fill(INK, None)
    return p


def board(w, h, frame):
    p = Picture(w, h)
    p.rrect(8, 8, w - 16, h - 16, 46)
    p.fill(frame, INK, 6)
    p.rrect(30, 30, w - 60, h - 60, 30)
    p.fill(CREAM, INK, 4)
    return p


def key(down):
    p = Picture(124, 124)
    face = darker(SKY, 0.25) if down else SKY
    p.rrect(8, 12, 108, 104, 26)
    p.fill(darker(SKY, 0.45), None)
    p.rrect(8, 6 if not down else 10, 108, 104, 26)
    p.fill(face, INK, 5)
    p.rrect(20, 16 if not down else 20, 84, 80, 18)
    p.fill(lighter(SKY, 0.75), None)
    return p


def mark(done):
    p = Picture(40, 40)
    p.circle(20, 20, 15)
    if done:
        p.fill(GREEN, INK, 4)
    else:
        p.fill(WHITE, GREY, 4)
    return p


def column_icon(kind):
    p = Picture(72, 72)
    faces = {"step": ORANGE, "rounds": SKY, "firsttry": GREEN, "largest": BLUE, "day": VERMILION}
    round_button(p, 36, 34, 31, faces[kind])
    cx, cy = 36, 34
    if kind == "step":
        for i in range(4):
            p.rrect(cx - 19 + i * 10, cy + 14 - (i + 1) * 7, 8, (i + 1) * 7, 2)
            p.fill(WHITE, INK, 2)
        p.star(cx + 12, cy - 14, 8, 3.5)
        p.fill(YELLOW, INK, 2)
    elif kind == "rounds":
        p.cr.arc(cx, cy, 15, 0.3, 2 * math.pi - 0.3)
        p.stroke(WHITE, 6)
        p.poly([(cx + 16, cy - 13), (cx + 22, cy + 1), (cx + 8, cy - 2)])
        p.fill(WHITE, INK, 2)
    elif kind == "firsttry":
        p.poly([(cx - 16, cy + 1), (cx - 6, cy + 12), (cx + 17, cy - 12)], close=False)
        p.stroke(INK, 11)
        p.poly([(cx - 16, cy + 1), (cx - 6, cy + 12), (cx + 17, cy - 12)], close=False)
        p.stroke(WHITE, 6)
        p.circle(cx + 14, cy + 12, 8)
        p.fill(YELLOW, INK, 2)
        p.text("1", cx + 14, cy + 12, 11, colour=INK, outline=None)
    elif kind == "largest":
        p.poly([(cx - 20, cy + 16), (cx - 4, cy - 14), (cx + 4, cy - 2), (cx + 10, cy - 10),
                (cx + 22, cy + 16)])
        p.fill(WHITE, INK, 3)
        p.cr.move_to(cx - 4, cy - 14)
        p.cr.line_to(cx - 4, cy - 24)
        p.stroke(INK, 2.5)
        p.poly([(cx - 4, cy - 24), (cx + 8, cy - 21), (cx - 4, cy - 18)])
        p.fill(YELLOW, INK, 2)
    elif kind == "day":
        p.rrect(cx - 18, cy - 14, 36, 32, 5)
        p.fill(WHITE, INK, 3)
        p.rrect(cx - 18, cy - 14, 36, 10, 4)
        p.fill(darker(VERMILION, 0.1), INK, 3)
        for x in (-9, 9):
            p.rrect(cx + x - 2, cy - 19, 4, 9, 2)
            p.fill(INK, None)
        for r in range(2):
            for c in range(3):
                p.rrect(cx - 12 + c * 9, cy + 1 + r * 8, 6, 5, 1)
                p.fill(GREY, None)
    return p


def reset_icon():
    p = Picture(88, 88)
    round_button(p, 44, 42, 36, ORANGE)
    cx, cy = 44, 42
    p.cr.arc(cx, cy, 16, -2.6, 2.0)
    p.stroke(INK, 10)
    p.cr.arc(cx, cy, 16, -2.6, 2.0)
    p.stroke(WHITE, 5)
    a = -2.6
    x, y = cx + 16 * math.cos(a), cy + 16 * math.sin(a)
    p.poly([(x - 9, y - 1), (x + 5, y - 8), (x + 3, y + 8)])
    p.fill(WHITE, INK, 2)
    return p


def confirm_icon():
    p = Picture(88, 88)
    round_button(p, 44, 42, 36, VERMILION)
    cx, cy = 44, 42
    p.rrect(cx - 14, cy - 10, 28, 30, 4)
    p.fill(WHITE, INK, 3)
    p.rrect(cx - 18, cy - 17, 36, 7, 3)
    p.fill(WHITE, INK, 3)
    p.rrect(cx - 6, cy - 22, 12, 6, 2)
    p.fill(WHITE, INK, 2)
    for x in (-6, 0, 6):
        p.cr.move_to(cx + x, cy - 4)
        p.cr.line_to(cx + x, cy + 15)
        p.stroke(INK, 2.5)
    return p


def step_icon():
    p = Picture(88, 88)
    round_button(p, 44, 42, 39, SKY)
    return p


def switch_icon(on):
    p = Picture(120, 64)
    p.rrect(6, 6, 108, 52, 26)
    p.fill(GREEN if on else GREY, INK, 4)
    p.circle(86 if on else 34, 32, 20)
    p.fill(WHITE, INK, 3)
    return p


def generate(out_dir, manifest):
    out = Out(out_dir, manifest)
    out("Gate_Lock.png", lock_icon(), "round purple button with a padlock (grown-ups)")
    out("Gate_Panel.png", board(900, 640, SKY), "cream board in a blue frame, 900 x 640 (parental gate)")
    out("Gate_Key.png", key(False), "blue keypad key, square with round corners, 124 wide")
    out("Gate_Key_Down.png", key(True), "blue keypad key, pressed")
    out("Gate_Mark.png", mark(False), "empty round mark (a digit of the answer still to tap)")
    out("Gate_Mark_Done.png", mark(True), "filled green round mark (a digit of the answer tapped)")
    out("Corner_Board.png", board(980, 720, GREEN), "cream board in a green frame, 980 x 720 "
        "(grown-ups' corner)")
    for kind, name, shows in (("step", "Corner_Icon_Step.png", "rising bars and a star (progress)"),
                              ("rounds", "Corner_Icon_Rounds.png", "circular arrow (rounds played)"),
                              ("firsttry", "Corner_Icon_FirstTry.png", "tick with a 1 (right at the "
                               "first try)"),
                              ("largest", "Corner_Icon_Largest.png", "mountain with a flag (largest "
                               "number)"),
                              ("day", "Corner_Icon_Day.png", "calendar page (day last played)")):
        out(name, column_icon(kind), "round icon: " + shows)
    out("Corner_Reset.png", reset_icon(), "round orange button with a turning arrow (reset a phase)")
    out("Corner_Switch_On.png", switch_icon(True), "green switch, knob to the right (on)")
    out("Corner_Switch_Off.png", switch_icon(False), "grey switch, knob to the left (off)")
    out("Corner_Step.png", step_icon(), "plain round light-blue button, the scan's step written over it")
    out("Corner_Confirm.png", confirm_icon(), "round red button with a bin (confirm the reset)")
