"""Drives the running app only through its accessibility tree, as a screen
reader or switch user would, and audits what each screen exposes."""

import html
import os
import re
import subprocess
import tempfile
import time
import urllib.request

import pyatspi

# Roles a person acts on; each needs a name that says what it does.
ACTIONABLE = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_LINK,
    pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM,
    pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SLIDER,
}
# Containers that give the controls inside them their own context: two
# cards may each have a "Share" button, but not one card twice.
CONTEXTS = {pyatspi.ROLE_PANEL, pyatspi.ROLE_GROUPING, pyatspi.ROLE_SECTION,
            pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_DIALOG, pyatspi.ROLE_PAGE_TAB_LIST}


class StepFailed(Exception):
    pass


class Member:
    """Someone who signs up through the app: the address, password, username
    and display name they type."""

    def __init__(self, email, password, username, display_name):
        self.email = email
        self.password = password
        self.username = username
        self.display_name = display_name


class Story:
    def __init__(self, title, where, when, body):
        self.title = title
        self.where = where
        self.when = when
        self.body = body


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def children(node):
    try:
        count = node.childCount
    except Exception:
        return []
    found = []
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            child = None
        if child is not None:
            found.append(child)
    return found


def walk(node, only_showing=True):
    """Yields every node under `node` (itself included) a reader reaches."""
    stack = [node]
    while stack:
        current = stack.pop()
        if only_showing and current is not node and not showing(current):
            continue
        yield current
        stack.extend(reversed(children(current)))


def describe(node):
    try:
        return "[%s] %r" % (node.getRoleName(), node.name)
    except Exception:
        return "[gone]"


def dump(node, depth=0, out=None):
    lines = out if out is not None else []
    if depth and not showing(node):
        return lines
    lines.append("  " * depth + describe(node))
    for child in children(node):
        dump(child, depth + 1, lines)
    return lines



# The locale each run's app is started in.
LOCALES = {
    "en": {"LANGUAGE": "en", "LANG": "en_US.UTF-8", "LC_ALL": "en_US.UTF-8"},
    "ar": {"LANGUAGE": "ar", "LANG": "ar_EG.UTF-8", "LC_ALL": "ar_EG.UTF-8"},
}


def seeded_home(server, prefix, *seed_options):
    """A private home folder whose embedded backend holds generated members,
    posts and comments (`oravel-server seed` options)."""
    home = tempfile.mkdtemp(prefix=prefix)
    data = os.path.join(home, "data", "Oravel", "Oravel", "backend")
    subprocess.run([server, "seed", "--data", data, *seed_options], check=True, stdout=subprocess.DEVNULL)
    return home

class App:
    """The app started with a private data and configuration folder."""

    def __init__(self, binary, home, artifacts, extra_env=None):
        self.binary = binary
        self.home = home
        self.artifacts = artifacts
        env = dict(os.environ)
        env.update({
            "XDG_DATA_HOME": os.path.join(home, "data"),
            "XDG_CONFIG_HOME": os.path.join(home, "config"),
            "XDG_CACHE_HOME": os.path.join(home, "cache"),
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
        })
        env.pop("QT_QPA_PLATFORM", None)
        for name in ("FIRESTORE_EMULATOR_HOST", "FIREBASE_AUTH_EMULATOR_HOST", "FUNCTIONS_EMULATOR_HOST"):
            env.pop(name, None)
        env.update(extra_env or {})
        self.env = env
        self._install_link_recorder()
        self.process = None
        self.root = None
        # What the app is being asked to do; a failure names it.
        self.step = "start"

    def _install_link_recorder(self):
        """Web links the app opens land in a file instead of a browser, the
        way a desktop hands them to its default web browser."""
        self.opened_file = os.path.join(self.home, "opened-links.txt")
        recorder = os.path.join(self.home, "record-link.sh")
        with open(recorder, "w") as script:
            script.write('#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' % self.opened_file)
        os.chmod(recorder, 0o755)
        applications = os.path.join(self.home, "data", "applications")
        os.makedirs(applications, exist_ok=True)
        with open(os.path.join(applications, "oravel-test-browser.desktop"), "w") as entry:
            entry.write("[Desktop Entry]\nType=Application\nName=Link recorder\nExec=%s %%u\n"
                        "MimeType=x-scheme-handler/http;x-scheme-handler/https;\n" % recorder)
        os.makedirs(os.path.join(self.home, "config"), exist_ok=True)
        with open(os.path.join(self.home, "config", "mimeapps.list"), "w") as mimeapps:
            mimeapps.write("[Default Applications]\nx-scheme-handler/http=oravel-test-browser.desktop\n"
                           "x-scheme-handler/https=oravel-test-browser.desktop\n")

    def opened_links(self):
        try:
            with open(self.opened_file) as links:
                return [line.strip() for line in links if line.strip()]
        except FileNotFoundError:
            return []

    def at(self, step):
        self.step = step
        return step

    def start(self, args=()):
        self.process = subprocess.Popen([self.binary, *args], env=self.env)
        self.root = self.wait_for(lambda: self._find_app(), "the app appears on the accessibility bus", 60)

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        code = self.process.returncode if self.process else 0
        self.process = None
        return code

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            try:
                if app.get_process_id() == self.process.pid:
                    return app
            except Exception:
                continue
        return None

    def wait_for(self, probe, step, timeout=15):
        deadline = time.monotonic() + timeout
        while True:
            if self.process is not None and self.process.poll() is not None:
                raise StepFailed("%s: the app exited with %s" % (step, self.process.returncode))
            try:
                found = probe()
            except Exception:
                found = None
            if found:
                return found
            if time.monotonic() > deadline:
                raise StepFailed(step)
            time.sleep(0.1)

    def windows(self):
        return [w for w in children(self.root) if showing(w)]

    def nodes(self):
        for window in self.windows():
            yield from walk(window)

    def find_all(self, role, name=None):
        return [n for n in self.nodes()
                if n.getRole() == role and (name is None or n.name == name)]

    def find(self, role, name, step=None, timeout=15):
        step = step or self.step
        return self.wait_for(lambda: next(iter(self.find_all(role, name)), None),
                             "%s: no %s named %r" % (step, _role_name(role), name), timeout)

    def gone(self, role, name, step, timeout=15):
        self.wait_for(lambda: not self.find_all(role, name), "%s: the %s %r stays" % (step, _role_name(role), name),
                      timeout)

    def press(self, role, name, step, timeout=15):
        node = self.find(role, name, step, timeout)
        do_action(node, step)
        return node

    def type_into(self, role, name, text, step):
        node = self.find(role, name, step)
        node.queryEditableText().setTextContents(text)
        return node

    def labels_containing(self, text):
        return [n for n in self.find_all(pyatspi.ROLE_LABEL) if text in (n.name or "")]

    def groups(self):
        """Groups of controls; Qt hands a group to the bus as a panel."""
        return [n for n in self.nodes() if n.getRole() in (pyatspi.ROLE_PANEL, pyatspi.ROLE_GROUPING)]

    def cards(self):
        """The post cards a reader reaches, top to bottom: groups named by
        their titles (a card's title label carries the group's name)."""
        return [n for n in self.groups()
                if n.name and any(c.getRole() == pyatspi.ROLE_LABEL and c.name == n.name for c in children(n))]

    def screenshot(self, label):
        os.makedirs(self.artifacts, exist_ok=True)
        path = os.path.join(self.artifacts, "%s.png" % "".join(c if c.isalnum() else "-" for c in label))
        subprocess.run(["import", "-window", "root", path], check=False)
        return path

    def tree(self):
        lines = []
        for window in self.windows():
            dump(window, 0, lines)
        return "\n".join(lines)


def _text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except Exception:
        return None


def _role_name(role):
    try:
        return pyatspi.Role(role).value_nick
    except Exception:
        return str(role)


def do_action(node, step, preferred=("press", "click", "activate", "toggle", "jump")):
    try:
        actions = node.queryAction()
    except NotImplementedError:
        raise StepFailed("%s: %s has no action" % (step, describe(node)))
    names = [actions.getName(i) for i in range(actions.nActions)]
    for wanted in preferred:
        if wanted in names:
            actions.doAction(names.index(wanted))
            return
    if names:
        actions.doAction(0)
        return
    raise StepFailed("%s: %s has no action" % (step, describe(node)))


def audit(app, screen):
    """The faults of one screen: unnamed controls, two different controls
    with one name in the same context, and controls a reader still reaches
    behind an open dialog or menu."""
    faults = []
    for window in app.windows():
        faults += _audit_context(window, screen)
        faults += _audit_behind_overlay(window, screen)
    return faults


def check_screen(app, screen, faults):
    faults += audit(app, screen)
    app.screenshot(screen)


# What covers the page: a reader acts only inside the top-most one.
OVERLAYS = {pyatspi.ROLE_DIALOG, pyatspi.ROLE_POPUP_MENU, pyatspi.ROLE_ALERT}


def _sensitive(node):
    try:
        return node.getState().contains(pyatspi.STATE_SENSITIVE)
    except Exception:
        return False


def _audit_behind_overlay(window, screen):
    overlays = [n for n in walk(window) if n is not window and n.getRole() in OVERLAYS]
    if not overlays:
        return []
    top = overlays[-1]
    faults = []
    stack = [window]
    while stack:
        node = stack.pop()
        if node == top:
            continue
        if node is not window and not showing(node):
            continue
        if node.getRole() in ACTIONABLE and _sensitive(node):
            faults.append("%s: %s reachable behind the %s %r" % (screen, describe(node), top.getRoleName(), top.name))
        stack.extend(children(node))
    return faults


def _audit_context(root, screen):
    faults = []
    seen = {}
    stack = list(children(root))
    while stack:
        node = stack.pop()
        if not showing(node):
            continue
        role = node.getRole()
        if role in OVERLAYS and not (node.name or "").strip():
            faults.append("%s: a %s without a title" % (screen, node.getRoleName()))
        if role in ACTIONABLE:
            name = (node.name or "").strip()
            if not name and not _labelled(node):
                faults.append("%s: unnamed %s" % (screen, node.getRoleName()))
            elif name and role != pyatspi.ROLE_LINK:
                # Links that read the same lead to the same place.
                key = (role, name)
                if key in seen:
                    faults.append("%s: two %s controls named %r" % (screen, node.getRoleName(), name))
                seen[key] = node
        if role in CONTEXTS and (node.name or "").strip():
            faults += _audit_context(node, screen)
        else:
            stack.extend(children(node))
    return faults


def _labelled(node):
    try:
        for relation in node.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY and relation.getNTargets():
                return True
    except Exception:
        pass
    return False


# Journeys every script shares, each step named on the app as it runs.

def verification_link(app, member):
    """Opens the drawer's local mailbox and reads the verification link sent
    to the member (the mailbox lists the newest message first)."""
    step = app.step
    known = len(app.opened_links())
    app.press(pyatspi.ROLE_PUSH_BUTTON, "Open drawer", step)
    app.press(pyatspi.ROLE_PUSH_BUTTON, "Local mailbox", step)
    mailbox = app.wait_for(lambda: next((u for u in app.opened_links()[known:] if "/mailbox" in u), None),
                           step + ": the local mailbox opens")
    page = urllib.request.urlopen(mailbox, timeout=10).read().decode("utf-8")
    for message in page.split("<article")[1:]:
        addressee = re.search(r'class="to">([^<]*)<', message)
        link = re.search(r'href="([^"]*mode=verifyEmail[^"]*)"', message)
        if addressee and member.email in html.unescape(addressee.group(1)) and link:
            return html.unescape(link.group(1))
    raise StepFailed(step + ": no verification link to %s in the mailbox" % member.email)


def sign_up(app, member):
    """A new member's first steps, ending on their private profile: sign up,
    verify the address, choose a username, set a display name."""
    ROLE = pyatspi
    step = app.at("sign up as " + member.username)
    app.press(ROLE.ROLE_PUSH_BUTTON, "Show menu", step)
    app.press(ROLE.ROLE_PUSH_BUTTON, "Sign in or sign up", step)
    app.press(ROLE.ROLE_PUSH_BUTTON, "Sign up", step)
    app.find(ROLE.ROLE_LABEL, "Already have an account?", step)
    app.type_into(ROLE.ROLE_TEXT, "Email address", member.email, step)
    app.type_into(ROLE.ROLE_PASSWORD_TEXT, "Password", member.password, step)
    app.press(ROLE.ROLE_PUSH_BUTTON, "Sign up", step)

    step = app.at("verify the address of " + member.username)
    app.find(ROLE.ROLE_LABEL, "Verify your email", step, timeout=30)
    link = verification_link(app, member)
    answer = urllib.request.urlopen(link, timeout=10).read().decode("utf-8")
    if 'data-outcome="verified"' not in answer:
        raise StepFailed(step + ": the link did not verify the address")

    step = app.at("choose the username " + member.username)
    app.find(ROLE.ROLE_LABEL, "Choose a username", step, timeout=30)
    app.type_into(ROLE.ROLE_TEXT, "Username", member.username, step)
    app.wait_for(lambda: app.labels_containing(member.username + " is available"), step + ": the name is available")
    app.press(ROLE.ROLE_PUSH_BUTTON, "Select", step)

    step = app.at("set the display name " + member.display_name)
    app.find(ROLE.ROLE_LABEL, "@" + member.username, step, timeout=30)
    app.press(ROLE.ROLE_PUSH_BUTTON, "Edit: Display name", step)
    app.type_into(ROLE.ROLE_TEXT, "Display name", member.display_name, step)
    app.press(ROLE.ROLE_PUSH_BUTTON, "Done: Display name", step)
    app.find(ROLE.ROLE_PUSH_BUTTON, "Edit: Display name", step + ": the change is saved", timeout=30)
    app.wait_for(lambda: any(_text_of(n) == member.display_name for n in app.find_all(ROLE.ROLE_TEXT, "Display name")),
                 step + ": the profile shows the name")


def sign_in(app, member):
    """Signs a known member in from the menu; they land on the home list."""
    ROLE = pyatspi
    step = app.at("sign in as " + member.username)
    app.press(ROLE.ROLE_PUSH_BUTTON, "Show menu", step)
    app.press(ROLE.ROLE_PUSH_BUTTON, "Sign in or sign up", step)
    app.find(ROLE.ROLE_LABEL, "Don't have an account?", step)
    app.type_into(ROLE.ROLE_TEXT, "Email address", member.email, step)
    app.type_into(ROLE.ROLE_PASSWORD_TEXT, "Password", member.password, step)
    app.press(ROLE.ROLE_PUSH_BUTTON, "Sign in", step)
    app.find(ROLE.ROLE_PAGE_TAB, "My posts", step + ": back on the home list", timeout=30)
    app.gone(ROLE.ROLE_PASSWORD_TEXT, "Password", step + ": the sign-in page closes", timeout=30)


def sign_out(app):
    ROLE = pyatspi
    step = app.at("sign out")
    app.press(ROLE.ROLE_PUSH_BUTTON, "Show menu", step)
    app.press(ROLE.ROLE_PUSH_BUTTON, "Sign out", step)
    app.gone(ROLE.ROLE_PUSH_BUTTON, "Sign out", step)
    app.press(ROLE.ROLE_PUSH_BUTTON, "Show menu", step)
    app.press(ROLE.ROLE_PUSH_BUTTON, "Sign in or sign up", step + ": the menu offers signing in again")
    app.find(ROLE.ROLE_PASSWORD_TEXT, "Password", step + ": the sign-in page opens")
    app.press(ROLE.ROLE_PUSH_BUTTON, "Back", step)
    app.find(ROLE.ROLE_PAGE_TAB, "Posts", step + ": back on the home list")


def go_home(app):
    """Back through the pages until the home list's tabs show."""
    step = app.step
    for _ in range(6):
        if app.find_all(pyatspi.ROLE_PAGE_TAB, "Posts"):
            return
        back = [n for n in app.find_all(pyatspi.ROLE_PUSH_BUTTON) if n.name in ("Back", "Close")]
        if not back:
            break
        do_action(back[0], step)
        time.sleep(0.3)
    app.find(pyatspi.ROLE_PAGE_TAB, "Posts", step + ": back on the home list")


def open_story_form(app):
    ROLE = pyatspi
    step = app.step
    app.press(ROLE.ROLE_PAGE_TAB, "My posts", step)
    app.press(ROLE.ROLE_PUSH_BUTTON, "Write a story", step)
    app.find(ROLE.ROLE_LABEL, "Share your story", step + ": the story form opens")


def fill_story(app, story):
    """Writes the story's where, when and body, then goes over to reviewing
    and gives it its title; the form is left ready to publish."""
    ROLE = pyatspi
    step = app.step
    app.type_into(ROLE.ROLE_TEXT, "Where did it happen?", story.where, step)
    app.type_into(ROLE.ROLE_TEXT, "When did it happen?", story.when, step)
    app.type_into(ROLE.ROLE_TEXT, "What happened?", story.body, step)
    app.press(ROLE.ROLE_PUSH_BUTTON, "Review", step)
    app.find(ROLE.ROLE_LABEL, "Reviewing", step + ": the form is in reviewing mode")
    app.type_into(ROLE.ROLE_TEXT, "Title of your story", story.title, step)


def publish_story(app, story):
    ROLE = pyatspi
    step = app.at("publish the story " + story.title)
    open_story_form(app)
    fill_story(app, story)
    app.press(ROLE.ROLE_PUSH_BUTTON, "Publish", step)
    app.gone(ROLE.ROLE_LABEL, "Share your story", step + ": the form closes", timeout=30)


def top_card(app, title, step):
    """The home list's first card, which must be the one titled `title`."""
    ROLE = pyatspi
    app.press(ROLE.ROLE_PAGE_TAB, "Posts", step)

    def first():
        cards = app.cards()
        return cards[0] if cards and cards[0].name == title else None
    try:
        return app.wait_for(first, step, timeout=30)
    except StepFailed:
        cards = app.cards()
        raise StepFailed("%s: the first card is %r, not %r" % (step, cards[0].name if cards else None, title))


def open_card(app, card, step):
    title = card.name
    do_action(card, step)
    app.find(pyatspi.ROLE_PUSH_BUTTON, "Show or hide the responses", step + ": the post page opens")
    app.wait_for(lambda: any(c.name == title for c in app.cards()), step + ": the post page shows " + title)


def responses_panel(app, step):
    """Opens the post page's responses panel unless it is open already."""
    ROLE = pyatspi
    field = "Write a response…"
    if not app.find_all(ROLE.ROLE_TEXT, field):
        app.press(ROLE.ROLE_PUSH_BUTTON, "Show or hide the responses", step)
    return app.find(ROLE.ROLE_TEXT, field, step + ": the responses panel opens")


def respond(app, text):
    """Writes a response on the open post and waits for it in the list."""
    ROLE = pyatspi
    step = app.at("respond " + repr(text))
    responses_panel(app, step)
    app.type_into(ROLE.ROLE_TEXT, "Write a response…", text, step)
    app.press(ROLE.ROLE_PUSH_BUTTON, "Submit", step)
    app.wait_for(lambda: any(text in (n.name or "") for n in app.nodes()
                             if n.getRole() in (ROLE.ROLE_LABEL, ROLE.ROLE_PARAGRAPH, ROLE.ROLE_TEXT)
                             and n.name != "Write a response…"),
                 step + ": the response appears in the list", timeout=30)


def run(app, script):
    """Runs a script against the app; a failure prints its step, a screenshot
    and the tree, and the app is stopped either way. Returns 0 or 1."""
    try:
        script()
    except StepFailed as failure:
        shot = app.screenshot("failed-" + app.step)
        print("FAILED at step %r: %s (screenshot %s)" % (app.step, failure, shot))
        print(app.tree() if app.root else "(no app on the bus)")
        app.stop()
        return 1
    code = app.stop()
    if code not in (0, -15):
        print("the app exited with %s" % code)
        return 1
    return 0
