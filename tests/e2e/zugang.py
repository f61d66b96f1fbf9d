"""What a screen reader sees of Karteiwart, read over the accessibility bus (AT-SPI).

Called by Zugang.sh as: zugang.py <command> [arguments]; prints one line per answer.
  tabelle                every object of the program: role|name|states
  fokus                  the object that has the focus: role|name|states
  zustand ROLLE NAME     the states of the first showing object with that role and name
  text ROLLE NAME        its text (its value for a spin button)
  lage ROLLE NAME        its place on the screen: x y width height
Exits with 2 when the program or the object is not there.
"""

import sys

import pyatspi


def programm():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        anwendung = desktop.getChildAtIndex(i)
        if anwendung is not None and anwendung.name == "Karteiwart":
            return anwendung
    sys.exit(2)


def alle(objekt):
    yield objekt
    for i in range(objekt.childCount):
        kind = objekt.getChildAtIndex(i)
        if kind is not None:
            yield from alle(kind)


def zustaende(objekt):
    return ",".join(sorted(pyatspi.stateToString(s) for s in objekt.getState().getStates()))


def zeile(objekt):
    return f"{objekt.getRoleName()}|{objekt.name}|{zustaende(objekt)}"


def finden(rolle, name):
    for objekt in alle(programm()):
        if (objekt.getRoleName() == rolle and objekt.name == name
                and objekt.getState().contains(pyatspi.STATE_SHOWING)):
            return objekt
    sys.exit(2)


def main():
    befehl = sys.argv[1]
    if befehl == "tabelle":
        for objekt in alle(programm()):
            print(zeile(objekt))
    elif befehl == "fokus":
        for objekt in alle(programm()):
            if objekt.getState().contains(pyatspi.STATE_FOCUSED):
                print(zeile(objekt))
                return
        sys.exit(2)
    elif befehl == "zustand":
        print(zustaende(finden(sys.argv[2], sys.argv[3])))
    elif befehl == "text":
        objekt = finden(sys.argv[2], sys.argv[3])
        if objekt.getRoleName() == "spin button":
            print(int(objekt.queryValue().currentValue))
        else:
            text = objekt.queryText()
            print(text.getText(0, text.characterCount))
    elif befehl == "lage":
        lage = finden(sys.argv[2], sys.argv[3]).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(lage.x, lage.y, lage.width, lage.height)
    else:
        sys.exit(f"unbekannter Befehl {befehl}")


main()
