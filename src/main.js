// Module script of the local pages: wires the greeting form to the
// program's `greet` command. The loading screen has no such form, so on
// that page it only looks and finds nothing to wire.

const { invoke } = window.__ZARN__.core;

let nameInput = null;
let messageOutput = null;

async function greet() {
  messageOutput.textContent = await invoke("greet", { name: nameInput.value });
}

window.addEventListener("DOMContentLoaded", () => {
  nameInput = document.getElementById("greet-input");
  messageOutput = document.getElementById("greet-msg");
  const form = document.getElementById("greet-form");
  if (!nameInput || !messageOutput || !form) {
    return;
  }
  form.addEventListener("submit", (event) => {
    event.preventDefault();
    greet();
  });
});
