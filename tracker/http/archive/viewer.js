// Replays one finished game on the board as the client draws it: cells of
// 12 pixels on a light ground, the grid, red crosses, blue noughts, and the
// last move framed in orange. The game comes from "<id>.json" beside the page.
"use strict";
(function () {
  const CELL = 12;
  const canvas = document.getElementById("board");
  const slider = document.getElementById("slider");
  const counter = document.getElementById("counter");
  const moveList = document.getElementById("moves");
  const context = canvas.getContext("2d");
  let moves = [];
  let shown = 0;

  function drawGrid(columns, rows) {
    context.fillStyle = "rgb(236,232,217)";
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.strokeStyle = "rgb(58,103,133)";
    context.lineWidth = 1;
    context.beginPath();
    for (let x = 0; x <= columns; ++x) {
      context.moveTo(x * CELL + 0.5, 0);
      context.lineTo(x * CELL + 0.5, rows * CELL + 1);
    }
    for (let y = 0; y <= rows; ++y) {
      context.moveTo(0, y * CELL + 0.5);
      context.lineTo(columns * CELL + 1, y * CELL + 0.5);
    }
    context.stroke();
  }

  function drawStone(move) {
    const left = move.x * CELL;
    const top = move.y * CELL;
    context.lineWidth = 2;
    context.beginPath();
    if (move.symbol === "X") {
      context.strokeStyle = "rgb(255,0,0)";
      context.moveTo(left + 3, top + 3);
      context.lineTo(left + 10, top + 10);
      context.moveTo(left + 10, top + 3);
      context.lineTo(left + 3, top + 10);
    } else {
      context.strokeStyle = "rgb(0,0,255)";
      context.arc(left + 6.5, top + 6.5, 3.5, 0, 2 * Math.PI);
    }
    context.stroke();
  }

  function show(count) {
    shown = Math.max(0, Math.min(moves.length, count));
    drawGrid(canvas.dataset.columns, canvas.dataset.rows);
    for (let i = 0; i < shown; ++i) drawStone(moves[i]);
    if (shown > 0) {
      const last = moves[shown - 1];
      context.strokeStyle = "rgb(255,128,0)";
      context.lineWidth = 2;
      context.strokeRect(last.x * CELL, last.y * CELL, CELL + 1, CELL + 1);
    }
    slider.value = shown;
    counter.textContent = "Tah " + shown + " z " + moves.length;
    canvas.dataset.shown = shown;
    Array.from(moveList.children).forEach(function (item, i) {
      item.className = i + 1 === shown ? "current" : i + 1 > shown ? "later" : "";
    });
  }

  function describe(move) {
    const symbol = move.symbol === "X" ? "křížek" : "kolečko";
    return symbol + ", řádek " + (move.y + 1) + ", sloupec " + (move.x + 1);
  }

  fetch(canvas.dataset.game + ".json")
    .then(function (reply) {
      if (!reply.ok) throw new Error(reply.status);
      return reply.json();
    })
    .then(function (game) {
      moves = game.moves;
      canvas.dataset.columns = game.columns;
      canvas.dataset.rows = game.rows;
      slider.max = moves.length;
      moves.forEach(function (move) {
        const item = document.createElement("li");
        item.textContent = describe(move);
        moveList.appendChild(item);
      });
      show(moves.length);
    })
    .catch(function () {
      counter.textContent = "Partii se nepodařilo načíst.";
    });

  document.getElementById("first").addEventListener("click", function () { show(0); });
  document.getElementById("back").addEventListener("click", function () { show(shown - 1); });
  document.getElementById("next").addEventListener("click", function () { show(shown + 1); });
  document.getElementById("last").addEventListener("click", function () { show(moves.length); });
  slider.addEventListener("input", function () { show(Number(slider.value)); });
  document.addEventListener("keydown", function (event) {
    if (event.target === slider) return;
    if (event.key === "ArrowLeft") show(shown - 1);
    else if (event.key === "ArrowRight") show(shown + 1);
    else if (event.key === "Home") show(0);
    else if (event.key === "End") show(moves.length);
  });
  drawGrid(50, 30);
})();
